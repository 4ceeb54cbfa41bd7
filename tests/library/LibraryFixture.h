#pragma once
// A small stock library for the library window's tests: a file made here with a few
// stocks, portfolios and holdings, then the program's own start (ConnectToDB), which
// opens the library window on it.

#include "../app/AppFixture.h"
#include "app/Database.h"
#include "framework/ListBox.h"
#include "library/LibraryListbox.h"
#include "library/LibraryWindow.h"
#include "analysis/ssWindow.h"
#include "library/SearchField.h"
#include "library/LibraryToolbar.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "library/LibraryListboxList.h"
#include "printing/ListBoxPrinter.h"
#include "Waiting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSet>
#include <QElapsedTimer>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>

#include <QLineEdit>
#include <QMap>
#include <QFile>
#include <QSqlRecord>
#include <QStringList>
#include <QtTest>

namespace libtest {

// An SSG text of 537 lines: the given lines set, the ticker (237), name (236), price (91)
// and date (240) filled in, every line ended by `eol`.
inline QString makeSSG(const QString& ticker, const QString& name, const QMap<int, QString>& lines = {},
                       const QString& eol = QStringLiteral("\r\n")) {
    QStringList l;
    for (int i = 1; i <= 537; ++i) l << lines.value(i);
    l[236 - 1] = name;
    l[237 - 1] = ticker;
    if (l[91 - 1].isEmpty()) l[91 - 1] = QStringLiteral("25.00");
    if (l[240 - 1].isEmpty()) l[240 - 1] = QStringLiteral("1/15/2024");
    if (l[94 - 1].isEmpty()) l[94 - 1] = QStringLiteral("2023");   // a data set names its fiscal year
    return l.join(eol) + eol;
}

// Damages the library file as a disk or a copy cut short does: the page that holds a run of
// `run` letters `fill` (a page's worth, when -1) is overwritten. The file's change counter
// moves on, as any other writer's would, so that the library's connection reads the file
// again rather than the pages it holds.
inline bool damagePageOf(const QString& path, char fill, int run = -1) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) return false;
    const QByteArray bytes = file.readAll();
    const int size = quint8(bytes.at(16)) << 8 | quint8(bytes.at(17));
    const int pageSize = size == 1 ? 65536 : size;   // as the file's header stores it
    const qsizetype at = bytes.indexOf(QByteArray(run < 0 ? pageSize - 4 : run, fill));
    if (at < 0) return false;
    file.seek(at / pageSize * pageSize);
    file.write(QByteArray(pageSize, '\xff'));
    QByteArray counter = bytes.mid(24, 4);
    counter[3] = char(quint8(counter[3]) + 1);
    file.seek(24);
    file.write(counter);
    return file.flush();
}
// Where only a read of the whole list goes: the pages of the long line a stock fills its
// study with (its line 450, of the letter Z).
inline bool damageLongLine(const QString& path) { return damagePageOf(path, 'Z'); }

struct Stock {
    qint64 id;
    QString ticker, name, updateDate, price;
    QMap<int, QString> lines;
};

class LibraryFixture {
public:
    LibraryFixture() : m_app() {
        apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
        for (const QString& s : LibraryCreateStatements()) p.exec(s);
    }
    // Adds a stock row straight to the file (before Start) or through the app's connection.
    void addStock(const Stock& s, const QString& eol = QStringLiteral("\r\n")) {
        QSqlDatabase d = started() ? app()->StocksDB : peek().db();
        QSqlQuery q(d);
        q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
        q.addBindValue(s.id);
        q.addBindValue(s.ticker);
        q.addBindValue(s.name);
        q.addBindValue(s.updateDate.isEmpty() ? QStringLiteral("1/15/2024") : s.updateDate);
        q.addBindValue(s.price.isEmpty() ? QStringLiteral("25.00") : s.price);
        q.addBindValue(QStringLiteral("12/1/2023"));
        // The study's price is the row's, as every row this program writes has it.
        QMap<int, QString> lines = s.lines;
        if (!s.price.isEmpty() && !lines.contains(91)) lines.insert(91, s.price);
        q.addBindValue(makeSSG(s.ticker, s.name, lines, eol));
        q.exec();
    }
    void exec(const QString& sql) {
        QSqlQuery q(started() ? app()->StocksDB : peek().db());
        q.exec(sql);
    }
    QString value(const QString& sql) {
        QSqlQuery q(started() ? app()->StocksDB : peek().db());
        q.exec(sql);
        return q.next() ? q.value(0).toString() : QString();
    }
    LibraryWindow* start() {
        m_peek.reset();
        app()->ConnectToDB();
        return win();
    }
    // Lets the event loop run until the library has worked out the rows it queued; false
    // when it has not within `ms`.
    bool finishWorkOut(int ms = 120000) {
        QElapsedTimer clock;
        clock.start();
        while (win() && win()->WorkingOutRows() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return !win() || !win()->WorkingOutRows();
    }
    bool started() const { return app() && app()->L; }
    LibraryWindow* win() const { return app()->L; }
    ListBox* stocks() const { return win()->StockLibrary(); }
    ListBox* holdings() const { return win()->lbInvestments(); }
    LibraryListbox* side() const { return win()->libraryList(); }
    // Column c of every row of a list, in list order.
    static QStringList column(const ListBox* l, int c) {
        QStringList out;
        for (int r = 0; r < l->ListCount(); ++r) out << l->Cell(r, c);
        return out;
    }
    int rowOf(const QString& sideText) const {
        for (int i = 0; i < side()->ListCount(); ++i)
            if (side()->List(i) == sideText) return i;
        return -1;
    }

private:
    apptest::Peek& peek() {
        if (!m_peek) m_peek = std::make_unique<apptest::Peek>(apptest::docsFile("StockLibrary.rsd"));
        return *m_peek;
    }
    apptest::FreshApp m_app;
    std::unique_ptr<apptest::Peek> m_peek;
};

// While it lives, every dialog's text is kept in shown, a file dialog is answered with path
// and a question with the button named answer (none: its default).
struct DialogLog {
    QStringList shown;
    QString path;
    QString answer;
    DialogLog() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "open")
                reply.path = path;
            else
                shown << r.text;
            if (r.kind == "question" && !answer.isEmpty()) reply.button = int(r.buttons.indexOf(answer));
            return reply;
        });
    }
    ~DialogLog() { SetDialogHook({}); }
};

// The data service with an account, as the downloads ask for one.
inline void useService() {
    App* a = app();
    a->DataService = "NAIC";
    a->email = "me@example.com";
    a->password = "secret";
}

// The analysis window a double click on a row of a library list opens (null when none opens).
inline ssWindow* openFromList(ListBox* list, int row) {
    QSet<QWidget*> before;
    for (QWidget* t : QApplication::topLevelWidgets()) before.insert(t);
    list->SetListIndex(row);
    list->DoubleClick();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<ssWindow*>(t); w && !before.contains(t)) return w;
    return nullptr;
}

// Drops `mime` on a widget at point p (in its coordinates), as a drag ending there does.
inline void dropOn(QWidget* target, const QPoint& p, const QMimeData* mime) {
    QDragEnterEvent enter(p, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(p), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// What a drag of a stock row of the library list carries.
inline QMimeData* stockDrag(const QString& id) {
    auto* m = new QMimeData;
    m->setText(id);
    m->setData(LibraryWindow::StockDragFormat, id.toUtf8());
    return m;
}

// Renames row `row` of the side list in place, as the user does: a click, a second click
// that opens the field, the new name and Return.
inline void renameInPlace(LibraryListbox* side, int row, const QString& name) {
    LibraryListboxList* drawn = side->LibraryList();
    const QPoint at(40, 15 + 2 + row * 18 + 9);
    QTest::mouseClick(drawn, Qt::LeftButton, {}, at);
    QTest::mouseClick(drawn, Qt::LeftButton, {}, at);
    QVERIFY(side->IsEditing());
    QTest::keyClicks(side->rowEditField(), name);
    QTest::keyClick(side->rowEditField(), Qt::Key_Return);
}

// Every row of every table of the library file at `path`, column by column.
inline QStringList libraryRows(const QString& path) {
    apptest::Peek p(path);
    QStringList rows;
    for (const char* table : {"Stocks", "Investments", "PortfolioList", "InvestList"}) {
        QSqlQuery q(p.db());
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i) values << q.value(i).toString();
            rows << QLatin1String(table) + QStringLiteral(": ") + values.join('|');
        }
    }
    return rows;
}

// Typed into a cell of a list as the user types: a click opens the editor, the text replaces
// what it holds (an empty text empties it), Return ends the edit. False when no editor opened.
inline bool typeInto(ListBox* l, int row, int column, const QString& text) {
    const QRect cell = l->visualRect(l->model()->index(row, column));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cell.center());
    QLineEdit* ed = l->IsEditing() ? l->findChild<QLineEdit*>() : nullptr;
    if (!ed) return false;
    ed->selectAll();
    if (text.isEmpty()) QTest::keyClick(ed, Qt::Key_Delete);
    QTest::keyClicks(ed, text);
    QTest::keyClick(ed, Qt::Key_Return);
    return true;
}

// Typed into the window's notes as the user types: the window active, the field with the
// focus; the window then shows itself changed.
// File > Print of the list on show, to its end: a list prints in steps while the window
// answers, a short one in the first.
inline void printListOnShow(LibraryWindow* w) {
    QVERIFY(w->_FilePrintPage_Action());
    QTRY_VERIFY(!w->findChild<ListBoxPrinter::LibraryPrintRun*>());
}

inline void typeNote(ssWindow* w, const QString& text) {
    w->TabPanel1()->SetValue(0);
    w->activateWindow();
    QVERIFY(arbelotest::waitActive(w));
    w->efNotes()->setFocus();
    QTRY_VERIFY(w->efNotes()->hasFocus());
    QTest::keyClicks(w->efNotes(), text);
    QVERIFY(w->Title().startsWith('*'));
}

}  // namespace libtest
