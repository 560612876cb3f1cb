/*
 * Runs the step as a pool task that catches whatever it throws and carries it in an Outcome, which
 * Join turns into an answer or a rethrow on the caller's thread.
 */
#include "playlist/ConcurrentStep.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <new>
#include <utility>

ConcurrentStep::ConcurrentStep(QThreadPool& pool, std::function<void()> step)
    : done_(QtConcurrent::run(&pool, [step = std::move(step)] {
          Outcome outcome;
          try {
              step();
              outcome.Done = true;
          } catch (const std::bad_alloc&) {
              // Told by Join's answer.
          } catch (...) {
              outcome.Failure = std::current_exception();
          }
          return outcome;
      }))
{
}

ConcurrentStep::~ConcurrentStep()
{
    // Nothing is rethrown here: without a Join, a failed step goes unnoticed.
    done_.waitForFinished();
}

bool ConcurrentStep::Join()
{
    // Waits, and leaves the result in place, so Join may be repeated.
    const Outcome outcome = done_.result();
    if (outcome.Failure)
        std::rethrow_exception(outcome.Failure);
    return outcome.Done;
}
