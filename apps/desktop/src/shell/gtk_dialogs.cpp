/*
 * Builds GTK's file choosers and message dialog as modal windows and passes each outcome to a
 * callback once the dialog responds. run_chooser and message connect a one-shot "response" handler
 * that owns the callback, destroys the dialog and then calls the callback. With the test seam on,
 * answer_for_test takes the next queued answer. On an idle pass it logs a JSON description of the
 * dialog and responds through the dialog itself: OK for a message, cancel for "", and otherwise it
 * enters the path and accepts once the chooser holds it.
 */
#include "shell/gtk_dialogs.h"

#include <spdlog/spdlog.h>

#include <memory>
#include <nlohmann/json.hpp>

namespace vantrel::shell {
namespace {

// Describes a dialog as JSON for the test log. It records the title, modality and the parent's
// widget name. A chooser adds its kind, patterns and, for save, the name and overwrite setting; a
// message adds its text and OK button label.
nlohmann::json describe(GtkWidget* widget) {
  nlohmann::json description;
  GtkWindow* window = GTK_WINDOW(widget);
  description["title"] = gtk_window_get_title(window) ? gtk_window_get_title(window) : "";
  description["modal"] = static_cast<bool>(gtk_window_get_modal(window));
  GtkWindow* parent = gtk_window_get_transient_for(window);
  // A dialog with no parent gets JSON null rather than a name.
  description["parent"] = parent ? gtk_widget_get_name(GTK_WIDGET(parent)) : nullptr;
  if (GTK_IS_FILE_CHOOSER(widget)) {
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
    bool save = gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE;
    description["kind"] = save ? "save" : "open";
    nlohmann::json patterns = nlohmann::json::array();
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* filter = filters; filter; filter = filter->next) {
      GVariant* rules = gtk_file_filter_to_gvariant(GTK_FILE_FILTER(filter->data));
      // Child 1 of the serialised filter is its list of (kind, string) rules. Only rules of kind 0
      // are collected as patterns.
      GVariant* list = g_variant_get_child_value(rules, 1);
      for (gsize i = 0; i < g_variant_n_children(list); ++i) {
        guint32 kind = 0;
        const char* pattern = nullptr;
        g_variant_get_child(list, i, "(u&s)", &kind, &pattern);
        // The "&s" format borrows the string from the variant, so it is copied into the JSON
        // before list is unreffed.
        if (kind == 0) patterns.push_back(pattern);
      }
      g_variant_unref(list);
      g_variant_unref(rules);
    }
    // g_slist_free frees only the list cells; the filters themselves stay with the chooser.
    g_slist_free(filters);
    description["patterns"] = patterns;
    if (save) {
      gchar* name = gtk_file_chooser_get_current_name(chooser);
      description["name"] = name ? name : "";
      g_free(name);
      description["overwriteConfirmation"] = static_cast<bool>(gtk_file_chooser_get_do_overwrite_confirmation(chooser));
    }
  } else if (GTK_IS_MESSAGE_DIALOG(widget)) {
    description["kind"] = "message";
    gchar* text = nullptr;
    g_object_get(widget, "text", &text, nullptr);
    description["text"] = text ? text : "";
    g_free(text);
    GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), GTK_RESPONSE_OK);
    description["button"] = button ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
  }
  return description;
}

// Accepts the chooser once it holds `path` (its folder is read asynchronously).
void accept_when_holding(GtkWidget* dialog, const std::string& path) {
  // holds compares the chooser's current filename with path. A null filename never matches, and
  // the returned string is freed either way.
  auto holds = [dialog, path] {
    gchar* current = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    bool same = current && path == current;
    g_free(current);
    return same;
  };
  // If the chooser already holds the path, it is accepted at once and no handlers are connected.
  if (holds()) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    return;
  }
  // check lives on the heap so both signal handlers can reach it. The dialog owns it through the
  // data key set below.
  auto* check = new std::function<void()>();
  *check = [dialog, holds, check] {
    if (!holds()) return;
    // Disconnecting by data removes both handlers, so the accept is queued only once.
    g_signal_handlers_disconnect_by_data(dialog, check);
    // Not from inside the chooser's own signal: it goes on using its widgets
    // after emitting it.
    g_idle_add(
        [](gpointer data) {
          gtk_dialog_response(GTK_DIALOG(data), GTK_RESPONSE_ACCEPT);
          g_object_unref(data);
          return gboolean(G_SOURCE_REMOVE);
        },
        g_object_ref(dialog));
  };
  // The unary plus turns the capture-less lambda into a plain function pointer for G_CALLBACK.
  auto on_change = G_CALLBACK(+[](GtkFileChooser*, gpointer data) { (*static_cast<std::function<void()>*>(data))(); });
  g_signal_connect(dialog, "selection-changed", on_change, check);
  g_signal_connect(dialog, "current-folder-changed", on_change, check);
  // The destroy function deletes check when the dialog is finalised, even if the path never
  // appears.
  g_object_set_data_full(G_OBJECT(dialog), "vantrel-test-check", check,
                         [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace

// A single filter holds every extension, and its name lists them. For example, {"md","txt"} gives
// the patterns *.md and *.txt named "*.md, *.txt". An empty list adds a filter with no patterns
// and an empty name.
void GtkDialogs::choose_open(GtkWindow* parent, const OpenChooser& chooser, std::function<void(ChooserOutcome)> done) {
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(chooser.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileFilter* filter = gtk_file_filter_new();
  std::string name;
  for (const auto& extension : chooser.extensions) {
    gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
    name += (name.empty() ? "*." : ", *.") + extension;
  }
  gtk_file_filter_set_name(filter, name.c_str());
  gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
  run_chooser(dialog, std::move(done));
}

void GtkDialogs::choose_save(GtkWindow* parent, const SaveChooser& chooser, std::function<void(ChooserOutcome)> done) {
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(chooser.title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  // GTK asks before replacing an existing file; the download handler in the shell relies on this
  // when it allows overwrite.
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), chooser.default_name.c_str());
  run_chooser(dialog, std::move(done));
}

void GtkDialogs::run_chooser(GtkWidget* dialog, std::function<void(ChooserOutcome)> done) {
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  // The callback moves to the heap for the C handler. The handler wraps it in a unique_ptr, so it
  // is freed after the single response.
  auto* callback = new std::function<void(ChooserOutcome)>(std::move(done));
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint response, gpointer data) {
                     std::unique_ptr<std::function<void(ChooserOutcome)>> callback(
                         static_cast<std::function<void(ChooserOutcome)>*>(data));
                     ChooserOutcome outcome;
                     if (response == GTK_RESPONSE_ACCEPT) {
                       // Only an accepted response reads the filename. Any other response, or a
                       // null filename, leaves path empty, which callers treat as a cancel.
                       gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                       if (path) outcome.path = path;
                       g_free(path);
                     }
                     // The path is copied out before the dialog is destroyed, since the filename
                     // cannot be read afterwards.
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     (*callback)(std::move(outcome));
                   }),
                   callback);
  gtk_widget_show(dialog);
  // Runs after the dialog is shown and does nothing unless the test seam is on.
  answer_for_test(dialog);
}

void GtkDialogs::message(GtkWindow* parent, const MessageDialog& shown, std::function<void()> done) {
  // The text goes through "%s", so any % in it is shown literally rather than read as a format.
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, GTK_BUTTONS_NONE, "%s", shown.text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), shown.title.c_str());
  // The handler below ignores the response code, so this button and any other way of closing both
  // lead to done.
  gtk_dialog_add_button(GTK_DIALOG(dialog), shown.button.c_str(), GTK_RESPONSE_OK);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  auto* callback = new std::function<void()>(std::move(done));
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint, gpointer data) {
                     std::unique_ptr<std::function<void()>> callback(static_cast<std::function<void()>*>(data));
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     (*callback)();
                   }),
                   callback);
  gtk_widget_show(dialog);
  answer_for_test(dialog);
}

// Answers are used in the order dialogs appear; once the list runs out, each further dialog gets
// "". For example, the answers ["/tmp/a.md"] make the first chooser pick that path and cancel the
// second.
void GtkDialogs::answer_for_test(GtkWidget* dialog) {
  if (!seams_.answers_dialogs) return;
  std::string answer = next_answer_ < seams_.dialog_answers.size() ? seams_.dialog_answers[next_answer_] : "";
  ++next_answer_;
  // Answered from the event loop, as a user would, once the dialog is up.
  struct Pending {
    GtkWidget* dialog;
    std::string answer;
  };
  g_idle_add(
      [](gpointer data) {
        // The unique_ptr frees the Pending on every path out of the callback.
        std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        GtkWidget* dialog = pending->dialog;
        // The dialog lists itself among the toplevels, which is where a user finds it.
        GList* toplevels = gtk_window_list_toplevels();
        bool listed = g_list_find(toplevels, dialog) != nullptr;
        g_list_free(toplevels);
        auto description = describe(dialog);
        description["listed"] = listed;
        spdlog::info("Test dialog: {}", description.dump());
        // A message dialog is always answered OK, yet it still uses up one queued answer.
        if (!GTK_IS_FILE_CHOOSER(dialog)) {
          gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        } else if (pending->answer.empty()) {
          gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        } else {
          if (gtk_file_chooser_get_action(GTK_FILE_CHOOSER(dialog)) == GTK_FILE_CHOOSER_ACTION_SAVE) {
            gchar* folder = g_path_get_dirname(pending->answer.c_str());
            gchar* name = g_path_get_basename(pending->answer.c_str());
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), folder);
            gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), name);
            g_free(folder);
            g_free(name);
          } else {
            gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(dialog), pending->answer.c_str());
          }
          // The chooser loads the folder asynchronously, so accepting waits until it reports the
          // path.
          accept_when_holding(dialog, pending->answer);
        }
        // Drops the reference taken when the Pending was queued.
        g_object_unref(dialog);
        return G_SOURCE_REMOVE;
      },
      new Pending{GTK_WIDGET(g_object_ref(dialog)), std::move(answer)});
}

}  // namespace vantrel::shell
