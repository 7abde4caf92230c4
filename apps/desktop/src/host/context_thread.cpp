/*
 * Runs a callable on a freshly created pthread whose stack is kContextThreadStackSize, then joins
 * it. Any throw becomes a false result. The Job lives on the caller's stack and outlives the
 * thread, because pthread_join waits for the thread to end.
 */
#include "host/context_thread.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <string>

#include "host/panic.h"

namespace vantrel::host {
namespace {

struct Job {
  const std::function<void()>* work;
  bool succeeded = false;
};

void* run_job(void* argument) {
  auto* job = static_cast<Job*>(argument);
  try {
    (*job->work)();
    // Set only when `work` returned normally.
    job->succeeded = true;
  } catch (const Panic&) {
    // Reported where it was raised.
  } catch (const std::exception& error) {
    report_panic(std::string("uncaught exception on the context thread: ") + error.what());
  } catch (...) {
    report_panic("uncaught exception of unknown type on the context thread");
  }
  return nullptr;
}

}  // namespace

bool run_on_context_thread(const std::function<void()>& work) {
  Job job{&work};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextThreadStackSize);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, run_job, &job);
  pthread_attr_destroy(&attributes);
  // Failing to create the thread panics rather than returning false, so false always means `work`
  // itself failed.
  if (error != 0) panic(std::string("failed to spawn the context thread: ") + std::strerror(error));
  pthread_join(thread, nullptr);
  return job.succeeded;
}

}  // namespace vantrel::host
