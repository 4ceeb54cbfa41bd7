#include "analysis/StockSplitDialog.h"

#include "analysis/FieldEntry.h"
#include "framework/Controls.h"
#include "framework/Values.h"

#include <QPointer>

namespace {
QPointer<SplitWindow>& shared() {
    static QPointer<SplitWindow> instance;
    return instance;
}
} // namespace

SplitWindow::SplitWindow() {
    setObjectName(QStringLiteral("SplitWindow"));
    SetTitle(QStringLiteral("Stock Split"));
    setWindowModality(Qt::ApplicationModal);
    // No close box: OK and Cancel are the only ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(64, 64);
    SetSize(410, 218);

    auto place = [](Control* c, int l, int t, int w, int h) {
        c->SetBounds(l, t, w, h);
        c->SetTextFont(QStringLiteral("System"));
        c->SetTextSize(12);
        c->LockLeft = true;
        c->LockTop = true;
    };
    auto* caption = new Label(this, QStringLiteral("StaticText1"));
    place(caption, 25, 35, 343, 32);
    caption->SetText(QStringLiteral("Enter the Stock Split Ratio:"));
    caption->SetBold(true);
    auto* newShares = new TextField(this, QStringLiteral("efNewShares"));
    place(newShares, 83, 79, 80, 22);
    auto* oldShares = new TextField(this, QStringLiteral("efOldShares"));
    place(oldShares, 226, 79, 80, 22);
    auto* forLabel = new Label(this, QStringLiteral("StaticText2"));
    place(forLabel, 160, 80, 64, 20);
    forLabel->SetText(QStringLiteral("for"));
    forLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* cancel = new PushButton(this, QStringLiteral("PushButton1"));
    place(cancel, 88, 174, 69, 20);
    cancel->SetCaption(QStringLiteral("Cancel"));
    // A click on Cancel leaves the focus where it is: the count being typed is neither
    // entered nor refused, and the dialog closes at once.
    cancel->setFocusPolicy(Qt::TabFocus);
    auto* ok = new PushButton(this, QStringLiteral("PushButton2"));
    place(ok, 231, 174, 69, 20);
    ok->SetCaption(QStringLiteral("OK"));
    setTabOrder(newShares, oldShares);
    setTabOrder(oldShares, cancel);
    setTabOrder(cancel, ok);

    newShares->KeyDown = [this, newShares](const QString& k) { return efNewShares_KeyDown(newShares, k); };
    oldShares->KeyDown = [this, oldShares](const QString& k) { return efOldShares_KeyDown(oldShares, k); };
    newShares->LostFocus = [this, newShares] { efNewShares_LostFocus(newShares); };
    oldShares->LostFocus = [this, oldShares] { efOldShares_LostFocus(oldShares); };
    cancel->Action = [this, cancel] { PushButton1_Action(cancel); };
    ok->Action = [this, ok] { PushButton2_Action(ok); };

    efOldShares_Open(oldShares);
    entry::WatchFields(this);
    entry::GuardAgainstRefusal(ok);
    Open();
    RecordFormState();
}

Label* SplitWindow::StaticText1() const { return Find<Label>(QStringLiteral("StaticText1"), -1, Qt::CaseInsensitive); }
TextField* SplitWindow::efNewShares() const { return Find<TextField>(QStringLiteral("efNewShares"), -1, Qt::CaseInsensitive); }
TextField* SplitWindow::efOldShares() const { return Find<TextField>(QStringLiteral("efOldShares"), -1, Qt::CaseInsensitive); }
Label* SplitWindow::StaticText2() const { return Find<Label>(QStringLiteral("StaticText2"), -1, Qt::CaseInsensitive); }
PushButton* SplitWindow::PushButton1() const { return Find<PushButton>(QStringLiteral("PushButton1"), -1, Qt::CaseInsensitive); }
PushButton* SplitWindow::PushButton2() const { return Find<PushButton>(QStringLiteral("PushButton2"), -1, Qt::CaseInsensitive); }

namespace {
const char16_t* const kWindowClass = u"SplitWindow";
}

void SplitWindow::Reformat(TextField* field) {
    // A text that is no count of shares above 0 ("1,50" is neither 1 nor 150, "-5" and "0"
    // split nothing) is refused: the field shows the count it held. A dialog on its way out
    // asks nothing of what is left in it.
    if (!field || WasClosed() || entry::RefuseField(field, kWindowClass)) return;
    // A field left empty stays so: no shares, not a count of 0 made up for them.
    if (WithoutBlanks(field->Text()).isEmpty()) return;
    field->SetText(Format(entry::TypedValue(field->Text(), entry::RuleOf(kWindowClass, field->objectName())),
                          QStringLiteral("#.0")));
    entry::Restart(field);
}

bool SplitWindow::RefuseRatio() {
    for (TextField* f : {efNewShares(), efOldShares()}) {
        if (!f) continue;
        // A count typed and not yet entered is entered as leaving the field would.
        if (entry::RefuseField(f, kWindowClass)) return true;
        // What the field holds as it stands, never typed (no count at all in a new dialog):
        // no count is left in it.
        const entry::TypedPlace* p = entry::PlaceOf(kWindowClass, f->objectName());
        const QString refusal = p ? entry::FigureRefusal(f->Text(), QString::fromUtf8(p->name), p->Rule()) : QString();
        if (refusal.isEmpty()) continue;
        f->SetText(QString());
        entry::Restart(f);
        entry::TellRefusal(refusal, true, false);
        f->SetFocus();
        f->selectAll();
        return true;
    }
    return false;
}

void SplitWindow::efOldShares_Open(TextField* sender) { sender->SetText(QStringLiteral("1.0")); }

bool SplitWindow::efNewShares_KeyDown(TextField* sender, const QString& key) {
    if (key == QLatin1String("\r") || key == QLatin1String("\x03")) Reformat(sender);
    return false;
}

bool SplitWindow::efOldShares_KeyDown(TextField* sender, const QString& key) {
    if (key == QLatin1String("\r") || key == QLatin1String("\x03")) Reformat(sender);
    return false;
}

void SplitWindow::efNewShares_LostFocus(TextField* sender) { Reformat(sender); }
void SplitWindow::efOldShares_LostFocus(TextField* sender) { Reformat(sender); }

bool SplitWindow::ShowModal(const std::optional<std::pair<QString, QString>>& lastRatio) {
    RestoreFormState();
    if (lastRatio) {
        efNewShares()->SetText(lastRatio->first);
        efOldShares()->SetText(lastRatio->second);
    }
    m_accepted = false;
    return Window::ShowModal(efNewShares()) && m_accepted;
}

// Cancel: the dialog goes away with whatever was typed.
void SplitWindow::PushButton1_Action(PushButton*) { close(); }

void SplitWindow::PushButton2_Action(PushButton*) {
    // No split of 0, of no shares or of a negative count: the user is told, and the dialog
    // stays for the ratio to be put right or cancelled. A click that was the end of a count
    // refused is no OK to the count shown again.
    if (entry::PressedAfterRefusal(PushButton2()) || RefuseRatio()) return;
    Newshares = efNewShares() ? efNewShares()->Text() : QString();
    Oldshares = efOldShares() ? efOldShares()->Text() : QString();
    m_accepted = true;
    hide();
}

SplitWindow* SharedSplitWindow() { return SharedWindow(shared()); }
