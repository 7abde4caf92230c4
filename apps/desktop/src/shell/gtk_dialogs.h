// The shell's dialogs on GTK: the open and save file choosers and the message
// dialog, each modal to its parent window and answered asynchronously. Under
// the functional tests' seam each dialog is described in the log and answered
// as a user would, through the dialog itself.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "shell/shell.h"

namespace vantrel::shell {

class GtkDialogs {
 public:
  explicit GtkDialogs(TestSeams seams) : seams_(std::move(seams)) {}

  void choose_open(GtkWindow* parent, const OpenChooser& chooser, std::function<void(ChooserOutcome)> done);
  void choose_save(GtkWindow* parent, const SaveChooser& chooser, std::function<void(ChooserOutcome)> done);
  void message(GtkWindow* parent, const MessageDialog& dialog, std::function<void()> done);

 private:
  void run_chooser(GtkWidget* dialog, std::function<void(ChooserOutcome)> done);
  void answer_for_test(GtkWidget* dialog);

  TestSeams seams_;
  std::size_t next_answer_ = 0;
};

}  // namespace vantrel::shell
