/*
 * Tests the panic log writer, the panic hook and the context thread. write_private_file replaces
 * the log with owner-only permissions and refuses symbolic links and FIFOs. After
 * install_panic_hook, a panic, an uncaught exception or a fatal signal writes its text to the log
 * and to standard error. run_on_context_thread runs work on a thread with an eight-mebibyte stack
 * and reports failures instead of ending the process.
 */
#include "host/panic.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "host/context_thread.h"
#include "test_files.h"

namespace vantrel::host {
namespace {

using vantrel::testing::read_bytes;

class PanicTest : public ::testing::Test {
 protected:
  // write_private_file returns 0 on success.
  bool write(const std::string& text) { return write_private_file(log_.c_str(), text.data(), text.size()) == 0; }
  std::filesystem::perms mode() const {
    // Masking with perms::all keeps only the permission bits.
    return std::filesystem::status(log_).permissions() & std::filesystem::perms::all;
  }

  vantrel::testing::TestFolder folder_{"vantrel-panic-test"};
  const std::filesystem::path dir_ = folder_.path();
  const std::filesystem::path log_ = dir_ / "vantrel-panic.log";
};

TEST_F(PanicTest, TheLogIsReplacedAndReadableOnlyByTheUser) {
  ASSERT_TRUE(write("first panic, a long text\n"));
  EXPECT_EQ(mode(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The shorter second text must replace the longer first one, not just overwrite its start.
  ASSERT_TRUE(write("second\n"));
  EXPECT_EQ(read_bytes(log_), "second\n");
}

TEST_F(PanicTest, AnExistingLogLosesWiderPermissions) {
  { std::ofstream(log_) << "old"; }
  // The file is first given owner rwx plus read for others; the write must narrow this to owner
  // read and write.
  std::filesystem::permissions(log_, std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
  ASSERT_TRUE(write("new\n"));
  EXPECT_EQ(mode(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(PanicTest, NeverWritesThroughALinkOrIntoAFifo) {
  const auto target = dir_ / "target";
  { std::ofstream(target) << "keep"; }
  std::filesystem::create_symlink(target, log_);
  // The log path is a symbolic link to target: the write fails and target keeps its content.
  EXPECT_FALSE(write("panic\n"));
  EXPECT_EQ(read_bytes(target), "keep");
  std::filesystem::remove(log_);
  ASSERT_EQ(::mkfifo(log_.c_str(), 0600), 0);
  EXPECT_FALSE(write("panic\n"));  // and does not block waiting for a reader
}

TEST_F(PanicTest, APanicIsReportedToTheLogAndStandardErrorThenThrown) {
  install_panic_hook(log_);
  for (const char* message : {"first failure", "second failure"}) {
    ::testing::internal::CaptureStderr();
    std::string text;
    try {
      // panic reports and then throws Panic, so the loop can catch it and panic again.
      panic(message);
    } catch (const Panic& raised) {
      text = raised.what();
    }
    std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(text.starts_with("panicked at ")) << text;
    EXPECT_NE(text.find("panic_test.cpp:"), std::string::npos) << text;
    // The text is "panicked at ", then a location in this file, then a colon, a newline and the
    // message.
    EXPECT_TRUE(text.ends_with(std::string(":\n") + message)) << text;
    // Standard error gets a prefix and an extra blank line.
    EXPECT_EQ(shown, "Vantrel PANIC: " + text + "\n\n");
    // Only the last panic's text remains.
    EXPECT_EQ(read_bytes(log_), text + "\n");
  }
}

TEST_F(PanicTest, AnUncaughtExceptionEndsTheProcessWithCode101) {
  // EXPECT_EXIT runs the block in a child process; an exception escaping a thread ends that
  // process with 101.
  EXPECT_EXIT(
      {
        install_panic_hook(log_);
        std::thread([] { throw std::runtime_error("boom"); }).join();
      },
      ::testing::ExitedWithCode(101), "Vantrel PANIC: uncaught exception: boom\n\n");
  // The log for an uncaught exception has no location prefix.
  EXPECT_EQ(read_bytes(log_), "uncaught exception: boom\n");
}

TEST_F(PanicTest, AFatalSignalIsLoggedAndStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        install_panic_hook(log_);
        std::raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "Vantrel PANIC: fatal signal 11 \\(SIGSEGV\\)");
  // The hook logs the signal, and the process still dies by that signal.
  EXPECT_EQ(read_bytes(log_), "fatal signal 11 (SIGSEGV)\n");
}

TEST(ContextThread, RunsWithAnEightMebibyteStack) {
  std::size_t stack_size = 0;
  ASSERT_TRUE(run_on_context_thread([&] {
    pthread_attr_t attributes;
    // pthread_getattr_np reports the attributes of the running thread, including its actual stack
    // size.
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack_size);
    pthread_attr_destroy(&attributes);
  }));
  EXPECT_EQ(stack_size, 8u * 1024 * 1024);
}

TEST(ContextThread, ReportsWorkThatPanicsOrThrows) {
  ::testing::internal::CaptureStderr();
  // Both a panic and a thrown exception make run_on_context_thread return false without ending the
  // test process.
  EXPECT_FALSE(run_on_context_thread([] { panic("cannot build"); }));
  EXPECT_FALSE(run_on_context_thread([] { throw std::runtime_error("bad table"); }));
  std::string shown = ::testing::internal::GetCapturedStderr();
  // The panic text starts with its location, so only its tail is matched.
  EXPECT_NE(shown.find(":\ncannot build\n\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Vantrel PANIC: uncaught exception on the context thread: bad table\n\n"), std::string::npos)
      << shown;
}

}  // namespace
}  // namespace vantrel::host
