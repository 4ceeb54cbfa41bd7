#include "analysis/PreferredScreen.h"

#include "analysis/FieldEntry.h"
#include "analysis/ssWindow.h"
#include "evaluation/Preferred.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"

#include <cmath>
#include <optional>

namespace ev = evaluation;

namespace {
QPointer<PreferredScreen>& shared() {
    static QPointer<PreferredScreen> instance;
    return instance;
}
const char16_t* const kWindowClass = u"PreferredScreen";
// The worksheet's figures as typed, each of its kind (the tax rate with its "%", if it has
// one); an empty field is 0.
double ValueOf(const TextField* f) {
    return f ? entry::TypedValue(f->Text(), entry::RuleOf(kWindowClass, f->objectName())) : 0;
}
void Reformat(TextField* f) {
    if (f) f->SetText(ev::Fmt(ValueOf(f), QStringLiteral("-#.00")));
}
// A typed text that is not a figure of the field's kind is refused: the field shows what it
// held before.
bool refused(TextField* f) { return entry::RefuseField(f, kWindowClass); }
// The field states a figure of its kind (an empty one states none).
bool holdsFigure(const TextField* f) {
    return f && entry::TypedText(f->Text(), entry::RuleOf(kWindowClass, f->objectName())).has_value();
}
} // namespace

PreferredScreen::PreferredScreen() {
    setObjectName(QStringLiteral("PreferredScreen"));
    Layout();
    CreateControls();
    if (TextField* e = efEarnings()) efEarnings_Open(e);
    entry::WatchFields(this);
    Open();
    RecordFormState();
}

PreferredScreen* PreferredScreen::Shared() { return SharedWindow(shared()); }

void PreferredScreen::Layout() {
    SetTitle(QStringLiteral("Preferred Procedure"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    SetSize(514, 373);
    setFixedSize(size());
    setAttribute(Qt::WA_DeleteOnClose, true);
}

void PreferredScreen::CreateControls() {
    auto place = [](Control* c, int l, int t, int w, int h, double size) {
        c->SetBounds(l, t, w, h);
        c->SetTextFont(QStringLiteral("System"));
        c->SetTextSize(size);
        c->LockLeft = true;
        c->LockTop = true;
    };
    auto label = [&](const char* name, const QString& text, int l, int t, int w, int h, double size,
                     Qt::Alignment align) {
        auto* c = new Label(this, QString::fromLatin1(name));
        place(c, l, t, w, h, size);
        c->SetText(text);
        c->setAlignment(align | Qt::AlignTop);
        return c;
    };
    auto field = [&](const char* name, int l, int t, int w, int h, double size, bool right) {
        auto* c = new TextField(this, QString::fromLatin1(name));
        place(c, l, t, w, h, size);
        c->SetAlignment(right ? TextAlign::Right : TextAlign::Default);
        return c;
    };
    auto button = [&](const char* name, const QString& caption, int l, int t) {
        auto* c = new PushButton(this, QString::fromLatin1(name));
        place(c, l, t, 69, 20, 12);
        c->SetCaption(caption);
        c->setAutoDefault(false);
        c->setDefault(false);
        return c;
    };

    // Creation order as the class lists its controls.
    label("StaticText1", QStringLiteral("Projected 5 Yr. Sales:"), 78, 52, 198, 20, 12, Qt::AlignRight);
    PushButton* cancel = button("PushButton1", QStringLiteral("Cancel"), 44, 333);
    Label* title = label("StaticText2", QStringLiteral("Preferred Projected EPS Calculation"), 90, 0, 332, 26, 14,
                         Qt::AlignHCenter);
    title->SetBold(true);
    PushButton* use = button("PushButton2", QStringLiteral("Use"), 409, 333);
    label("StaticText3", QStringLiteral("Tab key updates values"), 310, 301, 160, 20, 9, Qt::AlignRight);
    TextField* sales = field("efsales", 373, 51, 97, 22, 12, true);
    TextField* expenses = field("efexpenses", 373, 91, 97, 22, 12, true);
    TextField* taxes = field("eftaxes", 372, 128, 97, 22, 12, true);
    TextField* prefdiv = field("efprefdiv", 373, 166, 97, 22, 12, true);
    TextField* shares = field("efnumshares", 373, 242, 97, 22, 12, true);
    TextField* total = field("eftotal", 373, 280, 97, 22, 12, true);
    total->SetBold(true);
    total->SetTextColor(QColor(0xFF, 0x00, 0x06));
    Label* expLabel = label("StaticText4",
                            QStringLiteral("Less Ave Expenses:\r(Ave 5 yr Pretax Profit Margin * Sales) ").replace(QLatin1Char('\r'), QLatin1Char('\n')),
                            29, 90, 247, 35, 0, Qt::AlignRight);
    expLabel->setWordWrap(true);
    label("StaticText5", QStringLiteral("Less Taxes:"), 176, 128, 100, 20, 0, Qt::AlignRight);
    label("StaticText6", QStringLiteral("Less Preferred Dividend:"), 111, 166, 165, 20, 0, Qt::AlignRight);
    label("StaticText7", QStringLiteral("Projected 5 Yr. Total Earnings:"), 69, 204, 207, 20, 0, Qt::AlignRight)->SetBold(true);
    label("StaticText8", QStringLiteral("Divided by  shares outstanding:"), 56, 242, 220, 20, 0, Qt::AlignRight);
    Label* totalLabel = label("StaticText9", QStringLiteral("Total:"), 176, 280, 100, 20, 0, Qt::AlignRight);
    totalLabel->SetBold(true);
    totalLabel->SetTextColor(QColor(0xFF, 0x00, 0x00));
    TextField* earnings = field("efEarnings", 372, 203, 97, 22, 0, true);
    earnings->SetBold(true);
    earnings->SetEnabled(false);
    earnings->setFocusPolicy(Qt::NoFocus);
    TextField* taxrate = field("eftaxrate", 301, 127, 47, 22, 0, false);
    Label* rateCaption = label("StaticText10", QStringLiteral("Tax Rate"), 249, 147, 100, 20, 12, Qt::AlignRight);
    rateCaption->SetTextColor(QColor(0x4C, 0x4C, 0x4C));

    // The tax rate comes last in the Tab order although it sits on the taxes row.
    setTabOrder(sales, expenses);
    setTabOrder(expenses, taxes);
    setTabOrder(taxes, prefdiv);
    setTabOrder(prefdiv, shares);
    setTabOrder(shares, total);
    setTabOrder(total, taxrate);

    entry::GuardAgainstRefusal(use);
    // A click on Cancel leaves the focus where it is: the figure being typed is neither
    // entered nor refused, and the dialog closes at once.
    cancel->setFocusPolicy(Qt::TabFocus);
    cancel->Action = [this, cancel] { PushButton1_Action(cancel); };
    use->Action = [this, use] { PushButton2_Action(use); };
    sales->LostFocus = [this, sales] { efsales_LostFocus(sales); };
    expenses->LostFocus = [this, expenses] { efexpenses_LostFocus(expenses); };
    taxes->LostFocus = [this, taxes] { eftaxes_LostFocus(taxes); };
    prefdiv->LostFocus = [this, prefdiv] { efprefdiv_LostFocus(prefdiv); };
    shares->LostFocus = [this, shares] { efnumshares_LostFocus(shares); };
    taxrate->LostFocus = [this, taxrate] { eftaxrate_LostFocus(taxrate); };
    total->TextChange = [this, total] { eftotal_TextChange(total); };
    total->KeyDown = [this, total](const QString& k) { return eftotal_KeyDown(total, k); };
    total->LostFocus = [this, total] { eftotal_LostFocus(total); };
}

Label* PreferredScreen::StaticText1() const { return Find<Label>(QStringLiteral("StaticText1")); }
PushButton* PreferredScreen::PushButton1() const { return Find<PushButton>(QStringLiteral("PushButton1")); }
Label* PreferredScreen::StaticText2() const { return Find<Label>(QStringLiteral("StaticText2")); }
PushButton* PreferredScreen::PushButton2() const { return Find<PushButton>(QStringLiteral("PushButton2")); }
Label* PreferredScreen::StaticText3() const { return Find<Label>(QStringLiteral("StaticText3")); }
TextField* PreferredScreen::efsales() const { return Find<TextField>(QStringLiteral("efsales")); }
TextField* PreferredScreen::efexpenses() const { return Find<TextField>(QStringLiteral("efexpenses")); }
TextField* PreferredScreen::eftaxes() const { return Find<TextField>(QStringLiteral("eftaxes")); }
TextField* PreferredScreen::efprefdiv() const { return Find<TextField>(QStringLiteral("efprefdiv")); }
TextField* PreferredScreen::efnumshares() const { return Find<TextField>(QStringLiteral("efnumshares")); }
TextField* PreferredScreen::eftotal() const { return Find<TextField>(QStringLiteral("eftotal")); }
Label* PreferredScreen::StaticText4() const { return Find<Label>(QStringLiteral("StaticText4")); }
Label* PreferredScreen::StaticText5() const { return Find<Label>(QStringLiteral("StaticText5")); }
Label* PreferredScreen::StaticText6() const { return Find<Label>(QStringLiteral("StaticText6")); }
Label* PreferredScreen::StaticText7() const { return Find<Label>(QStringLiteral("StaticText7")); }
Label* PreferredScreen::StaticText8() const { return Find<Label>(QStringLiteral("StaticText8")); }
Label* PreferredScreen::StaticText9() const { return Find<Label>(QStringLiteral("StaticText9")); }
TextField* PreferredScreen::efEarnings() const { return Find<TextField>(QStringLiteral("efEarnings")); }
TextField* PreferredScreen::eftaxrate() const { return Find<TextField>(QStringLiteral("eftaxrate")); }
Label* PreferredScreen::StaticText10() const { return Find<Label>(QStringLiteral("StaticText10")); }

void PreferredScreen::Fill(const ev::PreferredWorksheet& s) {
    if (TextField* f = efsales()) f->SetText(s.sales);
    if (TextField* f = efexpenses()) f->SetText(s.expenses);
    if (TextField* f = eftaxes()) f->SetText(s.taxes);
    if (TextField* f = efprefdiv()) f->SetText(s.prefDiv);
    if (TextField* f = efnumshares()) f->SetText(s.numShares);
    if (TextField* f = eftaxrate()) f->SetText(s.taxRate);
    if (TextField* f = efEarnings()) f->SetText(s.earnings);
    Income = s.income;
    if (TextField* f = eftotal()) f->SetText(s.total);
    m_taxesTyped = false;   // the procedure's taxes are its rate's
}

void PreferredScreen::Hold(const ev::PreferredWorksheet* sheet) {
    RestoreFormState();
    Income = 0;
    m_taxesTyped = false;
    if (sheet) Fill(*sheet);
}

// The taxes and their rate agree with the pretax income shown (sales less expenses): the one
// of the two entered last leads and the other follows. A rate leads from the start; an empty
// one states nothing, and the taxes stand as shown.
void PreferredScreen::FollowTaxes() {
    TextField* taxes = eftaxes();
    TextField* rate = eftaxrate();
    if (!taxes || !rate) return;
    const double sales = ValueOf(efsales()), expenses = ValueOf(efexpenses());
    if (!m_taxesTyped) {
        if (holdsFigure(rate)) taxes->SetText(ev::TaxesAtRate(sales, expenses, ValueOf(rate)));
    } else {
        const std::optional<QString> r = holdsFigure(taxes) ? ev::RateOfTaxes(sales, expenses, ValueOf(taxes)) : std::nullopt;
        rate->SetText(r.value_or(QString()));
    }
}

// Every line worked out follows the figures shown: the taxes or their rate, the earnings and
// the Total.
void PreferredScreen::Recompute() {
    FollowTaxes();
    const ev::WorksheetTotals t = ev::PreferredTotals(ValueOf(efsales()), ValueOf(efexpenses()), ValueOf(eftaxes()),
                                                      ValueOf(efprefdiv()), ValueOf(efnumshares()));
    if (TextField* f = efEarnings()) f->SetText(ev::Fmt(t.earnings, QStringLiteral("-#.00")));
    if (TextField* f = eftotal()) f->SetText(Str(t.total));
}

bool PreferredScreen::Enter(TextField* f) {
    // The dialog on its way out asks nothing of what is left in it.
    if (!f || WasClosed()) return true;
    if (f == eftotal()) return CommitTotal(f);
    if (refused(f)) return false;
    const bool typed = !entry::Unchanged(f);
    if (f == eftaxrate()) {
        if (typed) m_taxesTyped = false;   // the rate keeps its text as typed
    } else if (f == efnumshares()) {
        // The count shown is the count the Total is worked out with: every digit typed stays.
        f->SetText(entry::PreciseText(ValueOf(f), QStringLiteral("-#.00")));
    } else {
        if (f == eftaxes() && typed) m_taxesTyped = true;
        Reformat(f);
    }
    Recompute();
    entry::Restart(f);
    return true;
}

void PreferredScreen::efsales_LostFocus(TextField* sender) { Enter(sender); }
void PreferredScreen::efexpenses_LostFocus(TextField* sender) { Enter(sender); }
void PreferredScreen::eftaxes_LostFocus(TextField* sender) { Enter(sender); }
void PreferredScreen::efprefdiv_LostFocus(TextField* sender) { Enter(sender); }
void PreferredScreen::efnumshares_LostFocus(TextField* sender) { Enter(sender); }
void PreferredScreen::eftaxrate_LostFocus(TextField* sender) { Enter(sender); }

// The Total always shows two decimals; setting the text it already has raises nothing. What
// the user types there is taken as a whole when it is entered (Return, leaving the field, or
// Use): reformatted at each key, no Total of more than one digit could be typed.
void PreferredScreen::eftotal_TextChange(TextField* sender) {
    if (!sender->isModified()) Reformat(sender);
}

bool PreferredScreen::eftotal_KeyDown(TextField* sender, const QString& key) {
    if (key == QLatin1String("\r") || key == QLatin1String("\n") || key == QString(QChar(3))) CommitTotal(sender);
    return false;
}

void PreferredScreen::eftotal_LostFocus(TextField* sender) { Enter(sender); }

bool PreferredScreen::CommitTotal(TextField* sender) {
    if (!sender || !sender->isModified() || WasClosed()) return true;
    if (refused(sender)) return false;
    sender->setModified(false);
    Reformat(sender);
    entry::Restart(sender);
    return true;
}

void PreferredScreen::efEarnings_Open(TextField* sender) {
    sender->SetText(ev::Fmt(ev::PreferredTotals(0, 0, 0, 0, 0).earnings, QStringLiteral("-#.00")));
}

void PreferredScreen::PushButton1_Action(PushButton*) { Dismiss(); }

void PreferredScreen::PushButton2_Action(PushButton*) {
    // A figure typed and not yet entered is entered first; one refused keeps the dialog open,
    // as does a click that ended a figure refused.
    if (entry::PressedAfterRefusal(PushButton2())) return;
    for (TextField* f : {efsales(), efexpenses(), eftaxes(), efprefdiv(), efnumshares(), eftaxrate()})
        if (f && !entry::Unchanged(f) && !Enter(f)) return;
    if (!CommitTotal(eftotal())) return;
    ssWindow* t = target;
    if (t) {
        const double total = ValueOf(eftotal());
        // A Total the study could not keep as its projected EPS is not used: the study stays
        // as it was, and the worksheet stays open to be changed or cancelled.
        if (const auto refused = t->ProjectedEPSRefusal(total)) {
            MsgBox((ValueOf(efnumshares()) > 0
                        ? QStringLiteral("The Total of ") + ev::Fmt(total, QStringLiteral("-#.00")) +
                              QStringLiteral(" cannot be the projected EPS: ") + refused->why + QLatin1Char('.')
                        : QStringLiteral("Without shares outstanding there is no Total to use as the projected EPS."))
                   + QStringLiteral(" The study was not changed."));
            return;
        }
        t->highepschange = true;
        if (TextField* f = t->efProjEPS()) {
            f->SetText(ev::Fmt(total, QStringLiteral("-#.00")));
            f->SetTextColor(QColor(0xFF, 0x00, 0x00));
            // Taken as if typed: the growth that reaches it (none without a real root, a
            // Total and base of opposite signs), the lines and sections 4 and 5.
            t->CommitProjectedEPS(f);
        }
        t->PreferredProcedure();
        const float rate = t->GetPrefRate();
        if (Label* l = t->stPrefGrowthRate())
            l->SetText(ev::PrefRateText(std::isfinite(rate) ? std::optional<float>(rate) : std::nullopt, false));
        if (TabPanel* tp = t->TabPanel1(); tp && tp->Value() == 1) t->GraphData();
    }
    Dismiss();
}

void PreferredScreen::Dismiss() { close(); }
