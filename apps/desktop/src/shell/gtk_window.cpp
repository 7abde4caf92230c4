/*
 * Runs one application window: a GTK window holding a WebKit view that loads the application's own
 * pages and talks to them through a script message handler. A page request goes through
 * on_message, which checks the origin, serves the page interface's transfer messages itself, reads
 * the command and its arguments, and passes a CommandRequest to callbacks_.on_command. The Reply
 * handed along with it is answered at most once, on the main thread, by deliver_reply. Large texts
 * move in pieces through the shared PageTransfers, which is cleared whenever a page starts
 * loading. The window also keeps dropped files and file navigation away from the view and gives
 * the page the first look at keys.
 */
#include "shell/gtk_window.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "shell/file_drop.h"
#include "shell/large_text.h"
#include "shell/page_interface.h"
#include "shell/page_transfers.h"

namespace vantrel::shell {
namespace {

// Accepts the origin exactly or followed by a path. A URI whose text merely begins with the origin
// and goes on with other characters is refused, and so is a null URI.
bool has_own_origin(const char* uri) {
  if (!uri) return false;
  std::string_view text(uri);
  return text.starts_with(kOrigin) && (text.size() == kOrigin.size() || text[kOrigin.size()] == '/');
}

// Replies are given on the main thread, whichever thread answers. A large
// text answer is held among the window's transfers for the page to pull, as
// long as the window and the page that asked are still there.
struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  std::weak_ptr<PageTransfers> transfers;
  // The transfers' page at the time of the request. If the page has changed by the time the reply
  // comes, the reply is not held for pulling.
  std::uint64_t page;
  CommandResult result;
};

JSCValue* string_value(JSCContext* context, const std::string& text) {
  // The bytes wrap text without copying it, so text must stay alive for the duration of this call.
  GBytes* bytes = g_bytes_new_static(text.data(), text.size());
  JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
  g_bytes_unref(bytes);
  return value;
}

void set_property(JSCValue* object, const char* name, JSCValue* value) {
  jsc_value_object_set_property(object, name, value);
  // Takes over the caller's reference to value, so callers can pass a newly made value inline
  // without leaking it.
  g_object_unref(value);
}

std::optional<PageTransfers::Held> hold_for_page(PendingReply& pending, std::string& text) {
  auto transfers = pending.transfers.lock();
  // If the window is gone, or another page has loaded since the request, nobody is left to pull
  // pieces, and the text goes inline instead.
  if (!transfers || transfers->page() != pending.page) return std::nullopt;
  return transfers->hold(text);
}

// The answer {ok, value} or {ok, error}; for a text larger than one piece,
// {ok, transfer, pieces}, which the page interface pulls and joins. A text
// answer (a whole drawing, as often as not) goes over as a string value, not
// through a JSON text the page would parse again.
gboolean deliver_reply(gpointer data) {
  // Runs from the default main context and is removed after one run by G_SOURCE_REMOVE. It frees
  // the PendingReply along with its own references to the reply and the context.
  auto* pending = static_cast<PendingReply*>(data);
  JSCContext* context = pending->context;
  CommandResult& result = pending->result;
  JSCValue* answer = jsc_value_new_object(context, nullptr, nullptr);
  set_property(answer, "ok", jsc_value_new_boolean(context, result.ok));
  if (!result.ok) {
    set_property(answer, "error", string_value(context, result.error));
  } else if (result.value.is_string()) {
    auto& text = result.value.get_ref<std::string&>();
    if (auto held = hold_for_page(*pending, text)) {
      set_property(answer, "transfer", jsc_value_new_number(context, static_cast<double>(held->id)));
      set_property(answer, "pieces", jsc_value_new_number(context, static_cast<double>(held->pieces)));
    } else {
      set_property(answer, "value", string_value(context, text));
    }
  } else {
    // Every non-string value is sent as compact JSON, and invalid UTF-8 is replaced instead of
    // throwing. The page's context then parses the text back into a value.
    std::string text = result.value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    set_property(answer, "value", jsc_value_new_from_json(context, text.c_str()));
  }
  webkit_script_message_reply_return_value(pending->reply, answer);
  g_object_unref(answer);
  webkit_script_message_reply_unref(pending->reply);
  g_object_unref(context);
  delete pending;
  return G_SOURCE_REMOVE;
}

// A string value's UTF-8 text, handed to `use` without a further copy.
template <typename Use>
void with_utf8(JSCValue* string, Use use) {
  GBytes* bytes = jsc_value_to_string_as_bytes(string);
  gsize size = 0;
  const char* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  // A null data pointer, as for an empty string, is read as an empty view.
  use(std::string_view(text ? text : "", size));
  g_bytes_unref(bytes);
}

bool is_plain_object(JSCValue* value) {
  return jsc_value_is_object(value) && !jsc_value_is_array(value) && !jsc_value_is_function(value);
}

// A transfer's id as the page sends it back: a whole number given out by
// PageTransfers (from 1, far below 2^53, where doubles stop being exact).
std::optional<std::uint64_t> transfer_id(JSCValue* value) {
  if (!jsc_value_is_number(value)) return std::nullopt;
  const double number = jsc_value_to_double(value);
  // Written so that NaN fails the first test. For example, 7 gives 7, while 0, -1, 2.5 and
  // 9007199254740992 give nothing.
  if (!(number >= 1 && number < 9007199254740992.0) || number != std::floor(number)) return std::nullopt;
  return static_cast<std::uint64_t>(number);
}

// The named property of a message, or null when it has none.
JSCValue* property(JSCValue* message, const char* name) {
  return jsc_value_object_has_property(message, name) ? jsc_value_object_get_property(message, name) : nullptr;
}

// A request's arguments: string values taken as they are (a drawing's text
// among them), anything else through JSON.
std::optional<nlohmann::json> read_args(JSCValue* args) {
  nlohmann::json read = nlohmann::json::object();
  if (jsc_value_is_undefined(args)) return read;
  // Arrays, functions and non-objects are refused. Undefined, meaning no args at all, was already
  // turned into an empty object above.
  if (!is_plain_object(args)) return std::nullopt;
  gchar** names = jsc_value_object_enumerate_properties(args);
  for (gchar** name = names; name && *name; ++name) {
    JSCValue* value = jsc_value_object_get_property(args, *name);
    if (jsc_value_is_string(value)) {
      with_utf8(value, [&](std::string_view text) {
        // Each string is copied once, into a buffer from large_text sized to the text. The memcpy
        // is skipped for empty text.
        std::string copy = large_text(text.size());
        if (!text.empty()) std::memcpy(copy.data(), text.data(), text.size());
        read[*name] = std::move(copy);
      });
    } else if (!jsc_value_is_undefined(value)) {
      gchar* json = jsc_value_to_json(value, 0);
      read[*name] = nlohmann::json::parse(json ? json : "null", nullptr, false);
      g_free(json);
    }
    g_object_unref(value);
  }
  g_strfreev(names);
  return read;
}

bool offers_uri_list(GdkDragContext* context) {
  GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
  for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next) {
    if (GDK_POINTER_TO_ATOM(target->data) == uri_list) return true;
  }
  return false;
}

}  // namespace

GtkShellWindow::GtkShellWindow(GtkApplication* app, WebKitWebContext* context, const WindowSpec& spec,
                               const std::vector<std::string>& page_scripts, WindowCallbacks callbacks)
    : label_(spec.label), callbacks_(std::move(callbacks)) {
  // Page scripts go into the top frame only and run at document start, ahead of the page's own
  // scripts.
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  for (const auto& script : page_scripts) {
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, user_script);
    webkit_user_script_unref(user_script);
  }
  const std::string handler(kMessageHandlerName);
  // Registered in the default script world with replies enabled, so on_message can answer each
  // message later, from any thread.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, handler.c_str(), nullptr);
  g_signal_connect(content, ("script-message-with-reply-received::" + handler).c_str(), G_CALLBACK(on_message), this);

  view_ = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
  // The view holds the manager from here on, and the destructor fetches it back from the view to
  // disconnect its handler.
  g_object_unref(content);
  // The view starts with a floating reference. Sinking it makes this object the owner, so the view
  // stays alive until the destructor releases it.
  g_object_ref_sink(view_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view_, "drag-motion", G_CALLBACK(on_drag_motion), this);
  g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drag_drop), this);
  g_signal_connect(view_, "drag-leave", G_CALLBACK(on_drag_leave), this);
  g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_drag_data_received), this);

  window_ = gtk_application_window_new(app);
  g_object_ref_sink(window_);
  gtk_widget_set_name(window_, label_.c_str());
  gtk_window_set_title(GTK_WINDOW(window_), spec.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), spec.width, spec.height);
  GdkGeometry limits{};
  limits.min_width = spec.min_width;
  limits.min_height = spec.min_height;
  // Only the minimum size is enforced; spec.width and spec.height are just the starting size.
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  gtk_widget_show(GTK_WIDGET(view_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key_press), this);

  webkit_web_view_load_uri(view_, (std::string(kOrigin) + spec.page).c_str());
}

GtkShellWindow::~GtkShellWindow() {
  // Every handler given this object is removed first, so no signal fired while the window is torn
  // down can call into a half-destroyed object.
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  g_signal_handlers_disconnect_by_data(window_, this);
  gtk_widget_destroy(window_);
  g_object_unref(window_);
  g_object_unref(view_);
}

void GtkShellWindow::show() { gtk_widget_show(window_); }
void GtkShellWindow::hide() { gtk_widget_hide(window_); }
void GtkShellWindow::minimize() { gtk_window_iconify(GTK_WINDOW(window_)); }
void GtkShellWindow::focus() {
  // Only a visible window is presented, so focus never brings back a hidden one; show has to come
  // first for that.
  if (gtk_widget_get_visible(window_)) gtk_window_present(GTK_WINDOW(window_));
}

void GtkShellWindow::evaluate_script(const std::string& script, std::function<void(std::optional<std::string>)> done) {
  // The callback stays on the heap until the async answer arrives. The finish lambda takes it back
  // into a unique_ptr, which frees it on every path.
  auto* callback = new std::function<void(std::optional<std::string>)>(std::move(done));
  webkit_web_view_evaluate_javascript(
      view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::function<void(std::optional<std::string>)>> callback(
            static_cast<std::function<void(std::optional<std::string>)>*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        std::optional<std::string> failure;
        // A value the view cannot carry back (a promise, from a page function
        // that is async) still means that the script ran.
        if (error && !g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT)) {
          failure = error->message;
        }
        if (error) g_error_free(error);
        if (value) g_object_unref(value);
        // An empty callback, such as the one emit passes, is allowed. failure stays empty when the
        // script ran.
        if (*callback) (*callback)(failure);
      },
      callback);
}

void GtkShellWindow::call_async_function(const std::string& body, Reply done) {
  // Uses the same heap handoff as evaluate_script, but done is called without checking that it is
  // non-empty.
  auto* callback = new Reply(std::move(done));
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Reply> callback(static_cast<Reply*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        CommandResult answer;
        if (error) {
          answer = CommandResult::failure(error->message);
          g_error_free(error);
        } else {
          // An undefined result, as from a function that returns nothing, becomes JSON null, and
          // JSON that fails to parse becomes a discarded value.
          gchar* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
          answer = CommandResult::success(json ? nlohmann::json::parse(json, nullptr, false) : nlohmann::json());
          g_free(json);
        }
        if (value) g_object_unref(value);
        (*callback)(std::move(answer));
      },
      callback);
}

void GtkShellWindow::emit(std::string_view event, std::string_view payload_json) {
  // Fire and forget: nothing waits on the delivery, and a failure to deliver is never reported.
  evaluate_script(event_delivery_script(event, payload_json), {});
}

bool GtkShellWindow::shows_own_origin() const { return has_own_origin(webkit_web_view_get_uri(view_)); }

gboolean GtkShellWindow::on_delete(GtkWidget*, GdkEvent*, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // Returning TRUE stops GTK's default handling, so the window stays open unless on_event answers
  // false.
  return window->callbacks_.on_event(*window, WindowEvent::CloseRequested) ? TRUE : FALSE;
}

// GTK gives a window's accelerators the first look at a key; here the page
// gets it first. The web view takes every key and answers asynchronously: a
// key the page leaves unhandled comes back through the event loop, and only
// then do the accelerators (and the view's own bindings) see it.
gboolean GtkShellWindow::on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
  // Only keys meant for a focused web view take this route; with focus elsewhere, GTK handles the
  // key as usual.
  if (!focus || !WEBKIT_IS_WEB_VIEW(focus)) return FALSE;
  const auto& last = window->key_for_page_;
  // When an unhandled key comes back, it matches the remembered press in time, key value, hardware
  // code and modifiers. Forgetting it lets a later identical press go to the page again, and
  // returning FALSE passes the key on to GTK's default handling, accelerators included.
  if (last && last->time == event->time && last->keyval == event->keyval && last->keycode == event->hardware_keycode &&
      last->state == event->state) {
    window->key_for_page_.reset();
    return FALSE;
  }
  window->key_for_page_ =
      PageKeyPress{event->time, event->keyval, event->hardware_keycode, static_cast<GdkModifierType>(event->state)};
  return gtk_window_propagate_key_event(GTK_WINDOW(widget), event);
}

// The view never leaves the application's pages for a local file (a dropped
// file, or a link to one).
gboolean GtkShellWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                          gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // Matched on the scheme prefix. Ignoring the decision and returning TRUE stops the load, while
  // every other URI keeps the default decision.
  if (uri && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// Dragged files are the host's: the web view sees none of them.
gboolean GtkShellWindow::on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!offers_uri_list(context)) return FALSE;
  // The drag is accepted as a copy, and returning TRUE marks the motion as handled here rather
  // than by the view.
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

gboolean GtkShellWindow::on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time,
                                      gpointer self) {
  if (!offers_uri_list(context)) return FALSE;
  // The flag marks the next data to arrive as requested here, so on_drag_data_received can tell it
  // from data the view asked for.
  static_cast<GtkShellWindow*>(self)->dropping_files_ = true;
  gtk_drag_get_data(widget, context, gdk_atom_intern_static_string("text/uri-list"), time);
  return TRUE;
}

void GtkShellWindow::on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer) {
  // The view was never told about this drag, so it is also kept from hearing that the drag left.
  if (offers_uri_list(context)) g_signal_stop_emission_by_name(widget, "drag-leave");
}

void GtkShellWindow::on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint,
                                           GtkSelectionData* data, guint, guint time, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  if (!window->dropping_files_) return;
  window->dropping_files_ = false;
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  gint length = 0;
  const guchar* bytes = gtk_selection_data_get_data_with_length(data, &length);
  auto paths = paths_from_uri_list(std::string_view(reinterpret_cast<const char*>(bytes),
                                                    bytes && length > 0 ? static_cast<std::size_t>(length) : 0));
  // The drop counts as a success only when at least one path was read, and the source is never
  // asked to delete anything.
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (paths.empty()) return;
  // The host hears about the files first; the page then gets them as an event through emit.
  window->callbacks_.on_file_drop(*window, paths);
  window->emit(kFileDropEvent, file_drop_payload(paths));
}

void GtkShellWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  if (event == WEBKIT_LOAD_STARTED) window->transfers_->clear();  // nobody is left to take them
  if (event == WEBKIT_LOAD_FINISHED) window->callbacks_.on_event(*window, WindowEvent::PageLoaded);
}

gboolean GtkShellWindow::on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self) {
  auto* window = static_cast<GtkShellWindow*>(self);
  // The reply and the context each get their own reference so they outlive this handler. The
  // transfers are held weakly, together with the current page, so a reply meant for a page no
  // longer shown is not held.
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
                                   window->transfers_,
                                   window->transfers_->page(),
                                   {}};
  // One answer per request: the first call wins, on the main thread.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  // May be called from any thread, and exchange turns every call after the first into a no-op.
  // g_main_context_invoke on the default context runs deliver_reply right away when already on the
  // main thread, and queues it otherwise.
  Reply answer = [pending, answered](CommandResult result) {
    if (answered->exchange(true)) return;
    pending->result = std::move(result);
    g_main_context_invoke(nullptr, deliver_reply, pending);
  };
  if (!window->shows_own_origin()) {
    // The origin is checked against the URI shown right now, before any transfer or command is
    // looked at.
    answer(CommandResult::failure("requests are accepted only from the application's own pages"));
    return TRUE;
  }
  // Transfer messages carry no cmd, so they are served before a command is read.
  if (jsc_value_is_object(message) && window->answer_transfer(message, answer)) return TRUE;
  JSCValue* command = jsc_value_is_object(message) ? jsc_value_object_get_property(message, "cmd") : nullptr;
  if (!command || !jsc_value_is_string(command)) {
    if (command) g_object_unref(command);
    answer(CommandResult::failure("invalid request"));
    return TRUE;
  }
  gchar* name = jsc_value_to_string(command);
  g_object_unref(command);
  JSCValue* given = jsc_value_object_get_property(message, "args");
  auto args = read_args(given);
  g_object_unref(given);
  if (!args) {
    g_free(name);
    answer(CommandResult::failure("invalid args: expected an object"));
    return TRUE;
  }
  // Uploads are joined after the inline arguments, so an upload with the same name as an inline
  // argument replaces its value.
  if (auto error = window->take_uploads(message, *args)) {
    g_free(name);
    answer(CommandResult::failure(*error));
    return TRUE;
  }
  CommandRequest request{window->label_, name, std::move(*args)};
  g_free(name);
  // The handler decides when to call answer; returning TRUE tells WebKit that the reply will come
  // later.
  window->callbacks_.on_command(*window, std::move(request), answer);
  return TRUE;
}

// The page interface's own messages for large texts: {take: id} answers the
// next piece of a held reply; {upload: length} opens an upload and answers
// its id; {transfer: id, piece: text} adds a piece to it. False for any other
// message (a request).
bool GtkShellWindow::answer_transfer(JSCValue* message, const Reply& answer) {
  // The keys are checked in this order, so a message carrying several of them is read as the first
  // one found.
  if (JSCValue* take = property(message, "take")) {
    auto id = transfer_id(take);
    g_object_unref(take);
    auto piece = id ? transfers_->next_piece(*id) : std::nullopt;
    answer(piece ? CommandResult::success(std::move(*piece)) : CommandResult::failure("unknown transfer"));
    return true;
  }
  if (JSCValue* upload = property(message, "upload")) {
    // A negative or non-number length fails. Fractions round down, so 10.7 asks for 10 units, and
    // anything above kMaxUploadUnits gets no upload.
    const bool counted = jsc_value_is_number(upload) && jsc_value_to_double(upload) >= 0;
    const double units = counted ? std::floor(jsc_value_to_double(upload)) : 0;
    g_object_unref(upload);
    auto id = counted && units <= static_cast<double>(PageTransfers::kMaxUploadUnits)
                  ? transfers_->open_upload(static_cast<std::uint64_t>(units))
                  : std::nullopt;
    answer(id ? CommandResult::success(*id) : CommandResult::failure("no room for a transfer"));
    return true;
  }
  JSCValue* transfer = property(message, "transfer");
  if (!transfer) return false;
  auto id = transfer_id(transfer);
  g_object_unref(transfer);
  JSCValue* piece = property(message, "piece");
  bool added = false;
  if (id && piece && jsc_value_is_string(piece)) {
    // The piece is added straight from the string's bytes. A bad id, a missing or non-string
    // piece, or a transfer that add_piece does not accept all answer failure.
    with_utf8(piece, [&](std::string_view text) { added = transfers_->add_piece(*id, text); });
  }
  if (piece) g_object_unref(piece);
  answer(added ? CommandResult::success() : CommandResult::failure("unknown transfer"));
  return true;
}

// A request's arguments sent ahead as uploads ({uploads: {name: id}}) join
// the others; an error text when one names no upload of this page.
std::optional<std::string> GtkShellWindow::take_uploads(JSCValue* message, nlohmann::json& args) {
  JSCValue* uploads = property(message, "uploads");
  if (!uploads) return std::nullopt;
  std::optional<std::string> error;
  if (!is_plain_object(uploads)) error = "invalid uploads: expected an object";
  // A non-object leaves names null, so the loop never runs and only the error goes back.
  gchar** names = error ? nullptr : jsc_value_object_enumerate_properties(uploads);
  // Stops at the first bad entry. For example, {uploads: {text: 4}} puts upload 4's text under
  // args["text"].
  for (gchar** name = names; name && *name && !error; ++name) {
    JSCValue* value = jsc_value_object_get_property(uploads, *name);
    auto id = transfer_id(value);
    g_object_unref(value);
    auto text = id ? transfers_->take_upload(*id) : std::nullopt;
    if (text) {
      args[*name] = std::move(*text);
    } else {
      error = "invalid uploads: unknown transfer";
    }
  }
  g_strfreev(names);
  g_object_unref(uploads);
  return error;
}

}  // namespace vantrel::shell
