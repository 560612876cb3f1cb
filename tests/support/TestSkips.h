#pragma once
// A case that cannot run on this machine (no root, no X server, no mount namespace) is reported
// to CTest as skipped, not as passed: TAV_SKIP marks the run before QSKIP, and a test made with
// TAV_TEST_MAIN or TAV_TEST_GUILESS_MAIN that has no failure but a skipped case ends with
// SkipExitCode, which every test's SKIP_RETURN_CODE names (cmake/Tests.cmake). A failure still
// fails the test.

#include <QTest>

namespace testskips {

inline constexpr int SkipExitCode = 77;

inline bool& Skipped()
{
    static bool skipped = false;
    return skipped;
}

inline int Run(QObject& test, int argc, char** argv)
{
    const int failed = QTest::qExec(&test, argc, argv);
    if (failed != 0)
        return 1;
    return Skipped() ? SkipExitCode : 0;
}

} // namespace testskips

#define TAV_SKIP(reason)                                                                           \
    do {                                                                                           \
        ::testskips::Skipped() = true;                                                             \
        QSKIP(reason);                                                                             \
    } while (false)

// As QTEST_MAIN (a QApplication) and QTEST_GUILESS_MAIN (a QCoreApplication), with the exit code
// above.
#define TAV_TEST_MAIN(TestObject)                                                                  \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return ::testskips::Run(tc, argc, argv);                                                   \
    }

#define TAV_TEST_GUILESS_MAIN(TestObject)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return ::testskips::Run(tc, argc, argv);                                                   \
    }
