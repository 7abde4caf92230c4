// One window of the GTK shell: a GtkApplicationWindow holding a WebKit web view
// that shows a page of the asset table and carries the page's requests to the
// host through a script message handler.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "shell/shell.h"

namespace vantrel::shell {

// The origin every page of the asset table is served from.
inline constexpr std::string_view kSchemeName = "vantrel";
inline constexpr std::string_view kOrigin = "vantrel://localhost";

struct WindowCallbacks {
  std::function<bool(Window&, WindowEvent)> on_event;
  std::function<void(Window&, CommandRequest, Reply)> on_command;
};

class GtkShellWindow : public Window {
 public:
  GtkShellWindow(GtkApplication* app, WebKitWebContext* context, const WindowSpec& spec,
                 const std::vector<std::string>& page_scripts, WindowCallbacks callbacks);
  ~GtkShellWindow() override;
  GtkShellWindow(const GtkShellWindow&) = delete;
  GtkShellWindow& operator=(const GtkShellWindow&) = delete;

  std::string label() const override { return label_; }
  void show() override;
  void hide() override;
  void focus() override;
  void evaluate_script(const std::string& script, std::function<void(std::optional<std::string>)> done) override;
  void call_async_function(const std::string& body, Reply done) override;
  void emit(std::string_view event, std::string_view payload_json) override;

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);

  bool shows_own_origin() const;

  std::string label_;
  WindowCallbacks callbacks_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

}  // namespace vantrel::shell
