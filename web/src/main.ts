// Page entry: labels the page with its language, removes service workers and
// cached data an earlier version may have left, and mounts the root.
import { createElement, StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppRoot } from './app/AppRoot';
import { clearOfflineData } from './app/offlineData';
import { applyDocumentLocale } from './i18n';
import './styles/app.css';
import './styles/dialogFrame.css';
import './styles/styleDialogs.css';

applyDocumentLocale();
clearOfflineData(
  'serviceWorker' in navigator ? navigator.serviceWorker : undefined,
  typeof caches === 'undefined' ? undefined : caches,
);
const root = document.getElementById('root');
if (root) createRoot(root).render(createElement(StrictMode, null, createElement(AppRoot)));
