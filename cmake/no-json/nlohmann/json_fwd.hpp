// Stands in for nlohmann-json in the engine libraries and their tests: they
// take and answer plain values, and JSON is read and written only in the
// facade (packages/cad-wasm).
#error "JSON is read and written only in the facade (packages/cad-wasm); answer plain values here"
