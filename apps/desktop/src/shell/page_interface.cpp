/*
 * Builds the script put into each page, which wraps the "vantrel" message handler into
 * window.__VANTREL__, and the script the host runs to hand an event to that page. String arguments
 * longer than one piece are uploaded ahead of their request, and a reply that names a transfer is
 * pulled back piece by piece with "take" messages. The core script returns at once when the
 * handler is absent or __VANTREL__ already exists, so running it twice changes nothing.
 */
#include "shell/page_interface.h"

#include <nlohmann/json.hpp>

namespace vantrel::shell {

std::string_view core_page_script() {
  // An upload that is refused or fails partway returns null, and that argument then stays in args
  // and goes whole with the request. A piece that would end on a high surrogate ends one unit
  // sooner, so that piece is PIECE minus 1 units. listen registers its callback only after the
  // host accepts "plugin:event|listen". deliver loops over a copy of the listener map, so a
  // callback may unlisten while it runs, and a callback that throws does not stop the rest.
  static constexpr std::string_view kScript = R"JS((() => {
  'use strict';
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vantrel;
  if (!channel || window.__VANTREL__) return;
  const listeners = new Map();
  let nextId = 1;
  // Texts longer than a piece (UTF-16 units here) cross in pieces, one at a
  // time: the engine copies every message several times, and a whole
  // drawing in one message is copied through fresh memory each time.
  const PIECE = 4 << 20;
  const send = (message) => channel.postMessage(message);
  const valueOf = (answer) => (answer.ok ? answer.value : Promise.reject(answer.error));
  const receive = async (answer) => {
    if (!answer.ok || answer.transfer === undefined) return valueOf(answer);
    const pieces = [];
    for (let i = 0; i < answer.pieces; i++) pieces.push(await send({ take: answer.transfer }).then(valueOf));
    return pieces.join('');
  };
  // The transfer holding `text`, or null when the host has no room for it
  // (the text then goes with the request).
  const upload = async (text) => {
    const opened = await send({ upload: text.length });
    if (!opened.ok) return null;
    for (let start = 0; start < text.length; ) {
      let end = Math.min(start + PIECE, text.length);
      const last = text.charCodeAt(end - 1);
      if (end < text.length && last >= 0xd800 && last < 0xdc00) end -= 1;  // a surrogate pair stays whole
      if (!(await send({ transfer: opened.value, piece: text.slice(start, end) })).ok) return null;
      start = end;
    }
    return opened.value;
  };
  const invoke = async (cmd, args) => {
    const message = { cmd: String(cmd), args: args === undefined ? {} : args };
    const large = message.args !== null && typeof message.args === 'object' && !Array.isArray(message.args)
      ? Object.keys(message.args).filter((name) => typeof message.args[name] === 'string' && message.args[name].length > PIECE)
      : [];
    if (large.length) {
      const uploads = {};
      const rest = { ...message.args };
      for (const name of large) {
        const id = await upload(rest[name]);
        if (id !== null) { uploads[name] = id; delete rest[name]; }
      }
      Object.assign(message, { args: rest, uploads });
    }
    return receive(await send(message));
  };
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
  // The event name is JSON-encoded so that it becomes a quoted literal, while payload_json is
  // pasted in as given and must be a valid expression. For example, "drop" with {"n":1} gives
  // window.__VANTREL_DELIVER__ && window.__VANTREL_DELIVER__("drop", {"n":1}). The && guard makes
  // this do nothing on a page without the core script.
  return "window.__VANTREL_DELIVER__ && window.__VANTREL_DELIVER__(" + nlohmann::json(std::string(event)).dump() +
         ", " + std::string(payload_json) + ")";
}

}  // namespace vantrel::shell
