/*
 * Runs the shell on GTK and WebKitGTK. GtkBuilder collects plugins and handlers, and run creates a
 * GtkApplication and a GtkShellApp that serves as the App for that run. The first "activate"
 * builds one web context that serves assets over the shell's scheme, opens the configured windows,
 * runs setup and shows them; later activations go to single-instance plugins. Page commands go to
 * the host handler and then to the permission check. Work pushed to the thread pool comes back
 * through run_on_main, and "shutdown" releases the windows, tray, menu and context before run
 * returns the outcome.
 */
#include "shell/gtk_shell.h"

#include <glib-unix.h>
#include <libsoup/soup.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <csignal>
#include <list>
#include <map>

#include "shell/gtk_dialogs.h"
#include "shell/gtk_menu.h"
#include "shell/gtk_tray.h"
#include "shell/gtk_window.h"

namespace vantrel::shell {
namespace {

// Where a page's download (an export, a written block) is saved.
constexpr const char* kDownloadChooserTitle = "保存文件";

// The App for one run. It lives on run's stack, and GTK callbacks reach it through the pointer
// passed as their user data.
class GtkShellApp : public App {
 public:
  GtkShellApp(GtkApplication* application, ShellConfig config, std::vector<Plugin> plugins,
              WindowEventHandler window_events, SetupHandler setup, CommandHandler commands)
      : application_(application),
        config_(std::move(config)),
        plugins_(std::move(plugins)),
        window_events_(std::move(window_events)),
        setup_(std::move(setup)),
        commands_(std::move(commands)),
        dialogs_(config_.test) {
    // No cap on the workers: a task waiting for a chooser never holds up another.
    pool_ = g_thread_pool_new(
        [](gpointer work, gpointer) {
          // Each task is a heap std::function owned by the worker, which deletes it after running
          // it.
          std::unique_ptr<std::function<void()>> task(static_cast<std::function<void()>*>(work));
          (*task)();
        },
        nullptr, -1, FALSE, nullptr);
  }

  ~GtkShellApp() override {
    // With immediate=TRUE, tasks still queued are dropped; with wait=FALSE, the call returns
    // without waiting for running ones.
    if (pool_) g_thread_pool_free(pool_, TRUE, FALSE);
  }

  std::optional<std::filesystem::path> config_dir() const override {
    const char* base = g_get_user_config_dir();
    // Without a base directory there is no config path. Otherwise, for example, "/home/u/.config"
    // and the identifier "app.x" give "/home/u/.config/app.x".
    if (!base || !*base) return std::nullopt;
    return std::filesystem::path(base) / config_.identifier;
  }

  Window* window(std::string_view label) override {
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }

  std::optional<std::string> open_window(const WindowSpec& spec) override {
    // A label already in use is refused with an error rather than replaced.
    if (windows_.count(spec.label)) return "a window with label `" + spec.label + "` already exists";
    add_window(spec).show();
    return std::nullopt;
  }

  void emit_all(std::string_view event, std::string_view payload_json) override {
    for (auto& [label, window] : windows_) window->emit(event, payload_json);
  }

  void exit(int code) override {
    exit_code_ = code;
    // The code is kept for outcome(); run reports it once the loop has ended.
    g_application_quit(G_APPLICATION(application_));
  }

  std::optional<std::string> set_menu(const Menu& menu) override {
    // The menu bar object is made on the first set_menu and kept, so later menus replace its
    // contents.
    if (!menu_) {
      menu_ = std::make_unique<GtkMenuBar>(application_, [this](std::string_view id) {
        // menu_events_ is read at activation time, so on_menu_event may be set before or after
        // set_menu.
        if (menu_events_) menu_events_(*this, id);
      });
    }
    return menu_->install(menu);
  }

  void on_menu_event(MenuEventHandler handler) override { menu_events_ = std::move(handler); }
  void on_file_drop(FileDropHandler handler) override { file_drops_ = std::move(handler); }

  std::optional<std::string> create_tray(const TraySpec& spec, TrayEventHandler handler) override {
    // The test seam's tray kind overrides detection, and an unknown kind is refused before any
    // tray is made.
    const std::string kind = config_.test.tray.empty() ? detect_tray_kind() : config_.test.tray;
    if (kind != "status-icon" && kind != "indicator" && kind != "none") return "unknown tray kind " + kind;
    static int counter = 0;
    // The pid plus a per-process counter gives each tray its own id, for example "4242-0" and then
    // "4242-1".
    const std::string id = std::to_string(::getpid()) + "-" + std::to_string(counter++);
    TraySpec shown = spec;
    // A label set earlier through set_tray_show_label overrides the one in the spec.
    if (!tray_show_label_.empty()) shown.show_label = tray_show_label_;
    tray_ = make_tray(kind, id, shown, [this, handler](TrayEvent event) { handler(*this, event); });
    if (!config_.test.tray.empty()) {
      // Stand-ins for a click on the icon, which Xvfb has no tray to receive.
      for (auto [signal, event] : {std::pair{SIGUSR1, TrayEvent::LeftRelease}, {SIGUSR2, TrayEvent::RightRelease}}) {
        // tray_signals_ is a list, so the addresses handed to the signal sources stay valid as
        // more entries are added.
        tray_signals_.push_back({this, event});
        g_unix_signal_add(
            signal,
            +[](gpointer data) {
              auto* click = static_cast<TraySignal*>(data);
              // SIGUSR1 synthesises a left release and SIGUSR2 a right release on the current
              // tray. The source stays installed for later signals.
              click->app->tray_->synthesize(click->event);
              return gboolean(G_SOURCE_CONTINUE);
            },
            &tray_signals_.back());
      }
    }
    return std::nullopt;
  }

  void set_tray_show_label(const std::string& label) override {
    tray_show_label_ = label;
    // The label is stored so that a tray made later also gets it, and it is passed on at once to
    // an existing tray.
    if (tray_) tray_->set_show_label(label);
  }

  // With no tray this is false, so a close request minimises the main window instead of hiding it.
  bool tray_reachable() const override { return tray_ && tray_->reachable(); }

  void choose_open_file(const OpenChooser& chooser, std::function<void(ChooserOutcome)> done) override {
    // Dialogs are parented to the "main" window, or to no window when there is none.
    dialogs_.choose_open(main_gtk_window(), chooser, std::move(done));
  }
  void choose_save_file(const SaveChooser& chooser, std::function<void(ChooserOutcome)> done) override {
    dialogs_.choose_save(main_gtk_window(), chooser, std::move(done));
  }
  void show_message(const MessageDialog& dialog, std::function<void()> done) override {
    dialogs_.message(main_gtk_window(), dialog, std::move(done));
  }

  void read_clipboard(std::function<void(ClipboardText)> done) override {
    // The callback is kept on the heap until GTK answers; the handler frees it through a
    // unique_ptr.
    auto* callback = new std::function<void(ClipboardText)>(std::move(done));
    gtk_clipboard_request_text(
        gtk_clipboard_get(GDK_SELECTION_CLIPBOARD),
        [](GtkClipboard*, const gchar* text, gpointer data) {
          std::unique_ptr<std::function<void(ClipboardText)>> callback(
              static_cast<std::function<void(ClipboardText)>*>(data));
          ClipboardText answer;
          // A null text, as for an empty or non-text clipboard, leaves answer.text unset.
          if (text) answer.text = text;
          (*callback)(std::move(answer));
        },
        callback);
  }

  std::optional<std::string> write_clipboard(const std::string& text) override {
    // The length is passed explicitly, so the whole string is set rather than only up to the first
    // NUL.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(), static_cast<gint>(text.size()));
    return std::nullopt;
  }

  void run_task(std::function<void()> work) override {
    // Work runs on a pool thread; anything that touches GTK must come back through run_on_main.
    g_thread_pool_push(pool_, new std::function<void()>(std::move(work)), nullptr);
  }

  void run_on_main(std::function<void()> work) override {
    // A null context means the default main context, so work runs on the GTK thread, and
    // immediately if the caller owns that context. The destroy function frees the std::function
    // afterwards.
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) {
          (*static_cast<std::function<void()>*>(data))();
          return gboolean(G_SOURCE_REMOVE);
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  }

  // The first activation runs setup and opens the configured windows; later
  // ones come from a second launch of the program.
  void activate() {
    // A later activation means another launch reached this process, and only single-instance
    // plugins with a handler are told.
    if (started_) {
      for (auto& plugin : plugins_) {
        if (plugin.kind == PluginKind::SingleInstance && plugin.on_second_instance) plugin.on_second_instance(*this);
      }
      return;
    }
    started_ = true;
    // The web context must exist before add_window, which builds each window on it.
    make_web_context();
    for (const auto& spec : config_.windows) add_window(spec);
    if (setup_) {
      // A setup error is kept for outcome() and the loop is quit, so the windows made above are
      // never shown.
      if (auto error = setup_(*this)) {
        error_ = error;
        g_application_quit(G_APPLICATION(application_));
        return;
      }
    }
    // Windows are shown only after setup, so setup can still work on them while they are hidden.
    for (auto& [label, window] : windows_) window->show();
  }

  void shutdown() {
    // The windows are released before the web context they were built on.
    windows_.clear();
    tray_.reset();
    menu_.reset();
    if (context_) g_object_unref(context_);
    context_ = nullptr;
  }

  RunOutcome outcome() const { return {error_, exit_code_}; }

 private:
  GtkShellWindow& add_window(const WindowSpec& spec) {
    WindowCallbacks callbacks{
        .on_event = [this](Window& window,
                           WindowEvent event) { return window_events_ ? window_events_(*this, window, event) : false; },
        .on_command = [this](Window& window, CommandRequest request,
                             Reply reply) { dispatch(window, std::move(request), std::move(reply)); },
        .on_file_drop =
            [this](Window&, const std::vector<std::string>& paths) {
              if (file_drops_) file_drops_(*this, paths);
            },
    };
    // operator[] creates the slot. open_window refuses duplicate labels, but a configured window
    // with a repeated label replaces the earlier one.
    auto& window = windows_[spec.label];
    window = std::make_unique<GtkShellWindow>(application_, context_, spec, config_.page_scripts, std::move(callbacks));
    return *window;
  }

  GtkWindow* main_gtk_window() {
    // The dialogs' parent is found by the literal label "main".
    auto it = windows_.find("main");
    return it == windows_.end() ? nullptr : it->second->gtk_window();
  }

  // Host commands first; anything else is a shell command, allowed only when
  // the permission set lists it for the asking window.
  void dispatch(Window&, CommandRequest request, Reply reply) {
    // A host handler that returns true has taken the request and replies itself.
    if (commands_ && commands_(*this, request, reply)) return;
    // Without a permits function every shell command is refused, with an error such as `x not
    // allowed on window "main"`.
    if (!config_.permits || !config_.permits(request.window_label, request.name)) {
      reply(CommandResult::failure(request.name + " not allowed on window \"" + request.window_label + "\""));
      return;
    }
    // Listeners live in the page; the shell only grants them.
    if (request.name == "plugin:event|listen" || request.name == "plugin:event|unlisten") {
      reply(CommandResult::success());
      return;
    }
    // Any other permitted command has no shell implementation, so it fails.
    reply(CommandResult::failure("command " + request.name + " not found"));
  }

  // One web context for every window: the application's pages, with their
  // local storage kept under the user's data directory across runs, and the
  // page's downloads saved where the user chooses.
  void make_web_context() {
    if (config_.data_folder.empty()) {
      // With no data folder the default context is used, and the extra reference lets shutdown
      // unref it like an owned one.
      context_ = WEBKIT_WEB_CONTEXT(g_object_ref(webkit_web_context_get_default()));
    } else {
      // For example, the data folder "x" puts storage in <user data dir>/x and the cache in <user
      // cache dir>/x.
      const std::string data = std::string(g_get_user_data_dir()) + "/" + config_.data_folder;
      const std::string cache = std::string(g_get_user_cache_dir()) + "/" + config_.data_folder;
      WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
          "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
      context_ = webkit_web_context_new_with_website_data_manager(manager);
      g_object_unref(manager);
    }
    const std::string scheme(kSchemeName);
    // Every request on the scheme is answered by serve.
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), serve, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    // Registering the scheme as secure and CORS-enabled lets the pages treat it as a secure origin
    // and make cross-origin requests to it.
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
    g_signal_connect(context_, "download-started", G_CALLBACK(on_download_started), this);
  }

  static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    // Each download asks for its destination through the save chooser and logs the path when it
    // finishes.
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), self);
    g_signal_connect(download, "finished", G_CALLBACK(+[](WebKitDownload* download, gpointer) {
                       if (const char* destination = webkit_download_get_destination(download)) {
                         spdlog::info("Download saved: {}", destination);
                       }
                     }),
                     nullptr);
  }

  static gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer self) {
    auto* app = static_cast<GtkShellApp*>(self);
    // The reference keeps the download alive until the chooser answers, and the callback drops it
    // after deciding.
    g_object_ref(download);
    app->choose_save_file({kDownloadChooserTitle, suggested ? suggested : ""}, [download](ChooserOutcome outcome) {
      if (outcome.path) {
        gchar* uri = g_filename_to_uri(outcome.path->c_str(), nullptr, nullptr);
        webkit_download_set_allow_overwrite(download, TRUE);  // the chooser asked before replacing
        webkit_download_set_destination(download, uri);
        g_free(uri);
      } else {
        webkit_download_cancel(download);
      }
      g_object_unref(download);
    });
    // Returning TRUE tells WebKit that this handler decides the destination, so WebKit waits for
    // set_destination or cancel.
    return TRUE;
  }

  static void serve(WebKitURISchemeRequest* request, gpointer self) {
    auto* app = static_cast<GtkShellApp*>(self);
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
    // Only the host "localhost" is served; any other host, or a URI that cannot be parsed, fails
    // with not found.
    bool own_host = uri && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
    if (uri) g_uri_unref(uri);
    if (!own_host) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    auto answer = app->config_.serve_asset(webkit_uri_scheme_request_get_path(request));
    // The body moves into a heap vector owned by the GBytes, which deletes it once the stream and
    // the response release it.
    auto* body = new std::vector<std::uint8_t>(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    // The status and content type come from serve_asset. Content-Type is also sent as a header,
    // and Content-Security-Policy only when given.
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
    if (answer.content_security_policy) {
      soup_message_headers_append(headers, "Content-Security-Policy", answer.content_security_policy->c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    // The response holds what it needs, so the local references are dropped.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  GtkApplication* application_;
  ShellConfig config_;
  std::vector<Plugin> plugins_;
  WindowEventHandler window_events_;
  SetupHandler setup_;
  CommandHandler commands_;
  GtkDialogs dialogs_;
  GThreadPool* pool_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<GtkShellWindow>> windows_;
  std::unique_ptr<GtkMenuBar> menu_;
  MenuEventHandler menu_events_;
  FileDropHandler file_drops_;
  std::unique_ptr<Tray> tray_;
  std::string tray_show_label_;
  // Pairs the app with the event that one signal synthesises.
  struct TraySignal {
    GtkShellApp* app;
    TrayEvent event;
  };
  std::list<TraySignal> tray_signals_;  // stable addresses for the signal sources
  // Distinguishes the first activation from those caused by later launches.
  bool started_ = false;
  // Holds setup's error, which outcome() reports.
  std::optional<std::string> error_;
  int exit_code_ = 0;
};

class GtkBuilder : public Builder {
 public:
  void add_plugin(Plugin plugin) override { plugins_.push_back(std::move(plugin)); }
  void on_window_event(WindowEventHandler handler) override { window_events_ = std::move(handler); }
  void on_setup(SetupHandler handler) override { setup_ = std::move(handler); }
  void on_command(CommandHandler handler) override { commands_ = std::move(handler); }

  RunOutcome run(ShellConfig config) override {
    bool single_instance = false;
    // If any single-instance plugin is present, the application is made unique.
    for (const auto& plugin : plugins_) single_instance |= plugin.kind == PluginKind::SingleInstance;
    // The application identifier makes a second launch hand over to the first
    // process (over the session bus) when the single-instance plugin is on.
    GtkApplication* application = gtk_application_new(
        config.identifier.c_str(), single_instance ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE);
    // app lives in this frame for the whole loop, so the signal handlers can hold its address.
    GtkShellApp app(application, std::move(config), std::move(plugins_), std::move(window_events_), std::move(setup_),
                    std::move(commands_));
    g_signal_connect(application, "activate",
                     G_CALLBACK(+[](GApplication*, gpointer self) { static_cast<GtkShellApp*>(self)->activate(); }),
                     &app);
    g_signal_connect(application, "shutdown",
                     G_CALLBACK(+[](GApplication*, gpointer self) { static_cast<GtkShellApp*>(self)->shutdown(); }),
                     &app);
    int status = g_application_run(G_APPLICATION(application), 0, nullptr);
    g_object_unref(application);
    auto outcome = app.outcome();
    // A setup error takes precedence over the status. Otherwise a non-zero status becomes the
    // error, for example "the event loop ended with status 1".
    if (!outcome.error && status != 0) outcome.error = "the event loop ended with status " + std::to_string(status);
    return outcome;
  }

 private:
  std::vector<Plugin> plugins_;
  WindowEventHandler window_events_;
  SetupHandler setup_;
  CommandHandler commands_;
};

}  // namespace

// The returned builder collects plugins and handlers until run is called.
std::unique_ptr<Builder> make_gtk_builder() { return std::make_unique<GtkBuilder>(); }

}  // namespace vantrel::shell
