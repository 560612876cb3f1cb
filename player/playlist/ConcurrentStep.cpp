#include "playlist/ConcurrentStep.h"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

ConcurrentStep::ConcurrentStep(QThreadPool& pool, std::function<void()> step)
    : done_(QtConcurrent::run(&pool, [step = std::move(step)] {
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
    done_.waitForFinished();
}

bool ConcurrentStep::Join()
{
    return done_.result();
}
