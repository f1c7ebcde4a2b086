#include "common/large_stack.h"

#include <pthread.h>
#include <signal.h>

#include <exception>

namespace kavrel {

namespace {

struct TWork {
  const std::function<int()>* f = nullptr;
  int answer = 0;
  std::exception_ptr failure;
};

void* Run(void* p) {
  auto* work = static_cast<TWork*>(p);
  try {
    work->answer = (*work->f)();
  } catch (...) {
    work->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

int RunWithLargeStack(const std::function<int()>& f, size_t bytes) {
  TWork work{&f, 0, nullptr};
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return f();
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attr, bytes) == 0 && pthread_create(&thread, &attr, &Run, &work) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return f();
  // The waiting thread takes no signal: a handler's effect, and the
  // interruption of a blocking call, belong to the one that works.
  sigset_t all, former;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &former);
  pthread_join(thread, nullptr);
  pthread_sigmask(SIG_SETMASK, &former, nullptr);
  if (work.failure) std::rethrow_exception(work.failure);
  return work.answer;
}

}  // namespace kavrel
