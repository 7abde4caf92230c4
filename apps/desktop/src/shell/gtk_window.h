// One window of the GTK shell: a GtkApplicationWindow holding a WebKit web view
// that shows a page of the asset table and carries the page's requests to the
// host through a script message handler. Keys go to the page before the menu's
// accelerators, and dropped files reach the page as an event instead of being
// opened by the web view.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shell/page_transfers.h"
#include "shell/shell.h"

namespace vantrel::shell {

// The origin every page of the asset table is served from.
inline constexpr std::string_view kSchemeName = "vantrel";
inline constexpr std::string_view kOrigin = "vantrel://localhost";

struct WindowCallbacks {
  std::function<bool(Window&, WindowEvent)> on_event;
  std::function<void(Window&, CommandRequest, Reply)> on_command;
  std::function<void(Window&, const std::vector<std::string>& paths)> on_file_drop;
};

class GtkShellWindow : public Window {
 public:
  GtkShellWindow(GtkApplication* app, WebKitWebContext* context, const WindowSpec& spec,
                 const std::vector<std::string>& page_scripts, WindowCallbacks callbacks);
  ~GtkShellWindow() override;
  GtkShellWindow(const GtkShellWindow&) = delete;
  GtkShellWindow& operator=(const GtkShellWindow&) = delete;

  std::string label() const override { return label_; }
  GtkWindow* gtk_window() const { return GTK_WINDOW(window_); }
  void show() override;
  void hide() override;
  void minimize() override;
  void focus() override;
  void evaluate_script(const std::string& script, std::function<void(std::optional<std::string>)> done) override;
  void call_async_function(const std::string& body, Reply done) override;
  void emit(std::string_view event, std::string_view payload_json) override;

 private:
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer);
  static gboolean on_drag_motion(GtkWidget*, GdkDragContext* context, gint, gint, guint time, gpointer);
  static gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer self);
  static void on_drag_leave(GtkWidget* widget, GdkDragContext* context, guint, gpointer);
  static void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data,
                                    guint, guint time, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);

  bool shows_own_origin() const;
  bool answer_transfer(JSCValue* message, const Reply& answer);
  std::optional<std::string> take_uploads(JSCValue* message, nlohmann::json& args);

  std::string label_;
  WindowCallbacks callbacks_;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  // The key event handed to the page last; when the page leaves it unhandled,
  // the web view sends it again, and then the menu's accelerators may take it.
  struct PageKeyPress {
    guint32 time;
    guint keyval;
    guint16 keycode;
    GdkModifierType state;
  };
  std::optional<PageKeyPress> key_for_page_;
  bool dropping_files_ = false;
  // Large texts on their way to or from the page; replies still pending when
  // the window goes find them gone.
  std::shared_ptr<PageTransfers> transfers_ = std::make_shared<PageTransfers>();
};

}  // namespace vantrel::shell
