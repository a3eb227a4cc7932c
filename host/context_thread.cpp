/*
 * Runs a callable on a pthread with a chosen stack size and brings its result back. A Job on the
 * caller's stack carries the pointers in and the result out; it needs no lock because the caller
 * reads it only after joining.
 */
#include "context_thread.hpp"

#include <pthread.h>

#include <cstring>
#include <optional>

#include "fatal_error.hpp"

namespace talvo {
namespace {

struct Job {
    const std::function<AppContext()>* build;
    std::ostream* err;
    std::optional<AppContext> result;
};

void* run_job(void* arg) {
    auto& job = *static_cast<Job*>(arg);
    pthread_setname_np(pthread_self(), kContextThreadName);
    // An exception leaving a thread's start function would end the process, so a failure is
    // reported here and reaches the caller as an empty result.
    try {
        job.result.emplace((*job.build)());
    } catch (const std::exception& e) {
        *job.err << "thread '" << kContextThreadName << "' failed: " << e.what() << '\n';
    } catch (...) {
        *job.err << "thread '" << kContextThreadName << "' failed\n";
    }
    return nullptr;
}

}  // namespace

AppContext build_context_on_thread(const std::function<AppContext()>& build, std::ostream& err,
                                   std::size_t stack_size) {
    Job job{&build, &err, std::nullopt};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    int status = pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread;
    // pthread calls return their error code instead of setting errno, so status goes to strerror;
    // a refused stack size skips creation.
    if (status == 0) status = pthread_create(&thread, &attributes, &run_job, &job);
    pthread_attr_destroy(&attributes);
    if (status != 0) throw FatalError(std::string("unable to create thread with 8MiB stack: ") + std::strerror(status));
    pthread_join(thread, nullptr);
    if (!job.result) throw FatalError("the generated application context failed during creation");
    return std::move(*job.result);
}

}  // namespace talvo
