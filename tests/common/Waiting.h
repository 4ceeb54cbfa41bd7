#pragma once
// How the tests wait for what they need: a window shown and active, a paint, a reply from the
// test server, a field that takes the focus. On a busy machine (a full run beside other
// builds) any of these can take many seconds; a test waits until it is there, however long
// that takes up to a generous limit, so that a failure tells of the program and not of the
// load. Qt's own waits give up after 5 s: the tests wait through here instead, and the
// QTRY_ macros (redefined at the end) wait as long.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace arbelotest {

// The longest a test waits for anything it needs.
inline constexpr int kPatienceMs = 60000;

// Runs the event loop until `done` holds; false when it still does not after `ms`.
template <class Done> [[nodiscard]] bool waitFor(Done done, int ms = kPatienceMs) {
    return QTest::qWaitFor(std::move(done), ms);
}

[[nodiscard]] inline bool waitActive(QWidget* w) { return QTest::qWaitForWindowActive(w, kPatienceMs); }
[[nodiscard]] inline bool waitActive(QWindow* w) { return QTest::qWaitForWindowActive(w, kPatienceMs); }
[[nodiscard]] inline bool waitExposed(QWidget* w) { return QTest::qWaitForWindowExposed(w, kPatienceMs); }
[[nodiscard]] inline bool waitExposed(QWindow* w) { return QTest::qWaitForWindowExposed(w, kPatienceMs); }

// Shows `w` in front and makes it the active window, as the user's click on it does.
[[nodiscard]] inline bool showActive(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    return waitActive(w);
}

}  // namespace arbelotest

// Qt's QTRY_ macros, with the limit above; when they fail they fail at once, without Qt's
// second wait of twice the limit to tell whether a longer one would have done.
#define ARBELO_TRY(cond) (void)arbelotest::waitFor([&] { return bool(cond); })
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_COMPARE_EQ
#undef QTRY_COMPARE_NE
#undef QTRY_COMPARE_LT
#undef QTRY_COMPARE_LE
#undef QTRY_COMPARE_GT
#undef QTRY_COMPARE_GE
#define QTRY_VERIFY(expr) do { ARBELO_TRY(expr); QVERIFY(expr); } while (false)
#define QTRY_VERIFY2(expr, message) do { ARBELO_TRY(expr); QVERIFY2(expr, message); } while (false)
#define QTRY_COMPARE(expr, expected) do { ARBELO_TRY((expr) == (expected)); QCOMPARE(expr, expected); } while (false)
#define QTRY_COMPARE_EQ(left, right) do { ARBELO_TRY((left) == (right)); QCOMPARE_EQ(left, right); } while (false)
#define QTRY_COMPARE_NE(left, right) do { ARBELO_TRY((left) != (right)); QCOMPARE_NE(left, right); } while (false)
#define QTRY_COMPARE_LT(left, right) do { ARBELO_TRY((left) < (right)); QCOMPARE_LT(left, right); } while (false)
#define QTRY_COMPARE_LE(left, right) do { ARBELO_TRY((left) <= (right)); QCOMPARE_LE(left, right); } while (false)
#define QTRY_COMPARE_GT(left, right) do { ARBELO_TRY((left) > (right)); QCOMPARE_GT(left, right); } while (false)
#define QTRY_COMPARE_GE(left, right) do { ARBELO_TRY((left) >= (right)); QCOMPARE_GE(left, right); } while (false)
