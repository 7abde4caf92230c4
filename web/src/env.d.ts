// The build settings the page reads from Vite's environment.
interface ImportMetaEnv {
  readonly VITE_ACCOUNT_SERVICE_URL?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
