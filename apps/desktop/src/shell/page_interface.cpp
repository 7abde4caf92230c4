#include "shell/page_interface.h"

#include <nlohmann/json.hpp>

namespace vantrel::shell {

std::string_view core_page_script() {
  static constexpr std::string_view kScript = R"JS((() => {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vantrel;
  if (!channel || window.__VANTREL__) return;
  const listeners = new Map();
  let nextId = 1;
  const invoke = (cmd, args) =>
    channel.postMessage({ cmd: String(cmd), args: args === undefined ? {} : args })
      .then((answer) => (answer.ok ? answer.value : Promise.reject(answer.error)));
  const listen = (event, callback) =>
    invoke('plugin:event|listen', { event: String(event) }).then(() => {
      const id = nextId++;
      if (!listeners.has(event)) listeners.set(event, new Map());
      listeners.get(event).set(id, callback);
      return () => { const set = listeners.get(event); if (set) set.delete(id); };
    });
  const deliver = (event, payload) => {
    for (const [id, callback] of [...(listeners.get(event) || [])]) {
      try { callback({ event, id, payload }); } catch (error) { console.error(error); }
    }
  };
  Object.defineProperty(window, '__VANTREL__', {
    value: Object.freeze({ core: Object.freeze({ invoke }), event: Object.freeze({ listen }) }),
  });
  Object.defineProperty(window, '__VANTREL_DELIVER__', { value: deliver });
})();
)JS";
  return kScript;
}

std::string event_delivery_script(std::string_view event, std::string_view payload_json) {
  return "window.__VANTREL_DELIVER__ && window.__VANTREL_DELIVER__(" + nlohmann::json(std::string(event)).dump() +
         ", " + std::string(payload_json) + ")";
}

}  // namespace vantrel::shell
