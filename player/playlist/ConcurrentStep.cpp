/*
 * Runs a function on Qt's thread pool from construction on, keeping its outcome as a bool future.
 */
#include "playlist/ConcurrentStep.h"

#include <QtConcurrent/QtConcurrentRun>

#include <utility>

ConcurrentStep::ConcurrentStep(std::function<void()> step)
    : done_(QtConcurrent::run([step = std::move(step)] {
          try {
              step();
              return true;
          } catch (...) {
              return false;
          }
      }))
{
}

ConcurrentStep::~ConcurrentStep()
{
    // Needed because QFuture's own destructor does not wait for the running step.
    done_.waitForFinished();
}

bool ConcurrentStep::Join()
{
    return done_.result();
}
