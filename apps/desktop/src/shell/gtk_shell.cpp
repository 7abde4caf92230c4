#include "shell/gtk_shell.h"

#include <libsoup/soup.h>

#include <map>

#include "shell/gtk_window.h"

namespace vantrel::shell {
namespace {

class GtkShellApp : public App {
 public:
  GtkShellApp(GtkApplication* application, ShellConfig config, std::vector<Plugin> plugins,
              WindowEventHandler window_events, SetupHandler setup, CommandHandler commands)
      : application_(application),
        config_(std::move(config)),
        plugins_(std::move(plugins)),
        window_events_(std::move(window_events)),
        setup_(std::move(setup)),
        commands_(std::move(commands)) {}

  std::optional<std::filesystem::path> config_dir() const override {
    const char* base = g_get_user_config_dir();
    if (!base || !*base) return std::nullopt;
    return std::filesystem::path(base) / config_.identifier;
  }

  Window* window(std::string_view label) override {
    auto it = windows_.find(std::string(label));
    return it == windows_.end() ? nullptr : it->second.get();
  }

  void emit_all(std::string_view event, std::string_view payload_json) override {
    for (auto& [label, window] : windows_) window->emit(event, payload_json);
  }

  void exit(int code) override {
    exit_code_ = code;
    g_application_quit(G_APPLICATION(application_));
  }

  // The first activation runs setup and opens the configured windows; later
  // ones come from a second launch of the program.
  void activate() {
    if (started_) {
      for (auto& plugin : plugins_) {
        if (plugin.kind == PluginKind::SingleInstance && plugin.on_second_instance) plugin.on_second_instance(*this);
      }
      return;
    }
    started_ = true;
    register_scheme();
    for (const auto& spec : config_.windows) {
      WindowCallbacks callbacks{
          .on_event = [this](
                          Window& window,
                          WindowEvent event) { return window_events_ ? window_events_(*this, window, event) : false; },
          .on_command = [this](Window& window, CommandRequest request,
                               Reply reply) { dispatch(window, std::move(request), std::move(reply)); },
      };
      windows_[spec.label] =
          std::make_unique<GtkShellWindow>(application_, context_, spec, config_.page_scripts, std::move(callbacks));
    }
    if (setup_) {
      if (auto error = setup_(*this)) {
        error_ = error;
        g_application_quit(G_APPLICATION(application_));
        return;
      }
    }
    for (auto& [label, window] : windows_) window->show();
  }

  void shutdown() { windows_.clear(); }

  RunOutcome outcome() const { return {error_, exit_code_}; }

 private:
  // Host commands first; anything else is a shell command, allowed only when
  // the permission set lists it for the asking window.
  void dispatch(Window&, CommandRequest request, Reply reply) {
    if (commands_ && commands_(*this, request, reply)) return;
    if (!config_.permits || !config_.permits(request.window_label, request.name)) {
      reply(CommandResult::failure(request.name + " not allowed on window \"" + request.window_label + "\""));
      return;
    }
    reply(CommandResult::failure("command " + request.name + " not found"));
  }

  void register_scheme() {
    context_ = webkit_web_context_get_default();
    const std::string scheme(kSchemeName);
    webkit_web_context_register_uri_scheme(context_, scheme.c_str(), serve, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }

  static void serve(WebKitURISchemeRequest* request, gpointer self) {
    auto* app = static_cast<GtkShellApp*>(self);
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
    bool own_host = uri && g_strcmp0(g_uri_get_host(uri), "localhost") == 0;
    if (uri) g_uri_unref(uri);
    if (!own_host) {
      GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "unknown host");
      webkit_uri_scheme_request_finish_error(request, error);
      g_error_free(error);
      return;
    }
    auto answer = app->config_.serve_asset(webkit_uri_scheme_request_get_path(request));
    auto* body = new std::vector<std::uint8_t>(std::move(answer.body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer data) { delete static_cast<std::vector<std::uint8_t>*>(data); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer.status), nullptr);
    webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
    if (answer.content_security_policy) {
      soup_message_headers_append(headers, "Content-Security-Policy", answer.content_security_policy->c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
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
  WebKitWebContext* context_ = nullptr;
  std::map<std::string, std::unique_ptr<GtkShellWindow>> windows_;
  bool started_ = false;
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
    for (const auto& plugin : plugins_) single_instance |= plugin.kind == PluginKind::SingleInstance;
    // The application identifier makes a second launch hand over to the first
    // process (over the session bus) when the single-instance plugin is on.
    GtkApplication* application = gtk_application_new(
        config.identifier.c_str(), single_instance ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE);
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

std::unique_ptr<Builder> make_gtk_builder() { return std::make_unique<GtkBuilder>(); }

}  // namespace vantrel::shell
