/*
 * Runs the preferences window, from loading the settings to saving them. The constructor creates
 * the controls, LoadControls fills them from App, and Event_Open adds the colours and the library
 * location. Edits then wait in the controls, the colour members and dbpath, except for a few
 * choices whose handlers write to App directly. On Save, FileValues gathers everything into one
 * PrefsFileValues, and Apply_Action opens a changed library, writes the file and only then copies
 * the values to App.
 */
#include "prefs/PrefsWindow.h"

#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Graphics.h"
#include "framework/Rectangle.h"
#include "framework/Values.h"
#include "prefs/PrefsFile.h"

#include <QDate>
#include <QFileInfo>
#include <QKeyEvent>

namespace {

constexpr quint32 kGrey = 0x7E7E7E;
// Also shown when App holds 0 as the comparison colour, which Event_Open takes as none stored.
constexpr quint32 kComparisonDefault = 0xFFFF88;
const quint32 kDefaultColors[4] = {0x007C00, 0x092BD5, 0xF5781E, 0x7E7E7E};   // EPS, sales, pretax, cash flow
// Same order as the defaults above, because SetGraphColors uses the position as the line number.
const quint32 kTKColors[4] = {0x0000FF, 0x008000, 0xFF00FF, 0x7E7E7E};
// efDatabase_MouseDown compares the field with this text to tell an untouched field from a real
// path, so both uses need the same constant.
const char* const kPlaceholder = "Custom Database Location";
const char* const kPickPrompt = "Select a Color";

// The row index is what gets stored as chartpref, and it has to match the codes of the chart table
// in Requests.cpp: row 11 is "1 Year" here and code "11" is "1 Year" there. Rows can't be
// inserted, removed or sorted in one place alone, and the dashed separators count as rows.
const QStringList kChartItems = {
    "Charts", "----------", "1 Day", "5 Days", "10 Days", "----------", "1 Month", "2 Months", "3 Months",
    "6 Months", "YTD", "1 Year", "2 Years", "3 Years", "4 Years", "5 Years", "10 Years", "All Data",
    "----------", "5 Day MA", "10 Day MA", "20 Day MA", "50 Day MA", "100 Day MA", "200 Day MA"};
// The row of "1 Year" in kChartItems; it has to move with that row.
constexpr int kOneYear = 11;

}  // namespace

// ---------------------------------------------------------------------------------------
// The form

PrefsWindow::PrefsWindow() {
    setObjectName(QStringLiteral("PrefsWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    SetSize(600, 400);
    setFixedSize(size());
    // The controls must exist before the loop below can visit them and before LoadControls writes
    // into them.
    CreateControls();
    // Like the desktop's own dialogs, the controls fade while another window is in front;
    // the tabs keep their look.
    for (int i = 0; i < ControlCount(); ++i) {
        // Not every control has to have a widget, hence the check before it is used.
        Control* c = ControlAt(i);
        if (c->widget() && c != m_TabPanel1) GreyWhenInactive(c->widget());
    }
    LoadControls();
    // Ctrl+W as the close box, which cancels; Escape cancels nothing here.
    CloseByKeys(false);
    Open();
    // Every opener gets the free-data box right: Save reads the data service from it.
    if (App* a = app()) m_cbFreeData->SetValue(a->FreeData);
}

// The caller doesn't own the window: it deletes itself on closing, so the returned pointer is good
// only while the window is open. The call returns at once and does not wait for the user's choice.
PrefsWindow* PrefsWindow::ShowPreferences() {
    auto* w = new PrefsWindow();
    w->Show();
    return w;
}

// The helpers take the name, then the tab page, then left, top, width and height. Creation order
// matters in three places: the tab panel comes before the controls that sit on its pages, the
// frames are lowered after everything exists, and the tab order is set at the very end.
void PrefsWindow::CreateControls() {
    // Ties a control to one page of the tab panel. It reads m_TabPanel1 at the time of the call,
    // so the panel must have been created by then.
    auto page = [this](Control* c, int p) { c->SetPage(m_TabPanel1, p); };
    auto label = [&](const QString& name, int p, int l, int t, int w, int h, const QString& text) {
        auto* s = new Label(this, name);
        s->SetBounds(l, t, w, h);
        s->SetText(text);
        page(s, p);
        return s;
    };
    auto greyNote = [&](Label* s, double size) {
        s->SetTextSize(size);
        s->SetTextColor(RGBColor(kGrey));
    };
    auto field = [&](const QString& name, int p, int l, int t, int w, int h) {
        auto* f = new TextField(this, name);
        f->SetBounds(l, t, w, h);
        page(f, p);
        return f;
    };
    auto check = [&](const QString& name, int p, int l, int t, int w, int h, const QString& caption) {
        auto* c = new CheckBox(this, name);
        c->SetBounds(l, t, w, h);
        c->SetCaption(caption);
        page(c, p);
        return c;
    };
    // The shared name doubles as the group, so the buttons of one choice exclude each other and
    // leave the other choices alone. The index tells apart the buttons that share the name.
    auto radio = [&](const QString& name, int index, int p, int l, int t, int w, int h, const QString& caption) {
        auto* r = new RadioButton(this, name, index);
        r->Group = name;
        r->SetBounds(l, t, w, h);
        r->SetCaption(caption);
        page(r, p);
        return r;
    };
    auto button = [&](const QString& name, int p, int l, int t, int w, int h, const QString& caption) {
        auto* b = new PushButton(this, name);
        b->SetBounds(l, t, w, h);
        b->SetCaption(caption);
        // A page of -1 leaves the button outside the tabs. Save and Cancel use this, which is also
        // why they can be created before the tab panel.
        if (p >= 0) page(b, p);
        return b;
    };
    auto swatch = [&](const QString& name, int p, int l, int t) {
        auto* r = new Rectangle(this, name);
        r->SetBounds(l, t, 25, 25);
        page(r, p);
        return r;
    };
    // Remembers the frames so that they can be moved behind the other controls once everything has
    // been created.
    QList<GroupBox*> groups;
    auto group = [&](const QString& name, int p, int l, int t, int w, int h, const QString& caption) {
        auto* g = new GroupBox(this, name);
        g->SetBounds(l, t, w, h);
        g->SetCaption(caption);
        // Frames only: the controls inside stay clickable whatever the creation order.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        page(g, p);
        groups << g;
        return g;
    };
    // The numbers are the positions of the captions given to the TabPanel below; reordering one
    // without the other would put controls on the wrong page.
    enum { General = 0, StockData = 1, Graph = 2, Comparisons = 3 };

    m_Apply = button(QStringLiteral("Apply"), -1, 403, 360, 114, 20, QStringLiteral("Save"));
    m_Apply->SetTextSize(12);
    m_Apply->setDefault(true);
    m_Apply->Action = [this] { Apply_Action(); };
    m_Cancel = button(QStringLiteral("Cancel"), -1, 69, 360, 114, 20, QStringLiteral("Cancel"));
    m_Cancel->SetTextSize(12);
    m_Cancel->Action = [this] { Cancel_Action(); };
    m_TabPanel1 = new TabPanel(this, QStringLiteral("TabPanel1"),
                               {QStringLiteral("General"), QStringLiteral("Stock Data"), QStringLiteral("Graph"),
                                QStringLiteral("Comparisons")});
    m_TabPanel1->SetBounds(12, 13, 576, 335);

    m_efName = field(QStringLiteral("efName"), General, 44, 83, 250, 20);
    auto* heading = label(QStringLiteral("StaticText11"), StockData, 71, 46, 465, 19,
                          QStringLiteral("Enter Your User Name and Password"));
    heading->SetBold(true);
    heading->SetAlignment(TextAlign::Center);
    label(QStringLiteral("StaticText12"), StockData, 222, 102, 156, 20, QStringLiteral("User Name:"));
    label(QStringLiteral("StaticText13"), StockData, 222, 132, 143, 20, QStringLiteral("Password:"));
    m_efPassword = field(QStringLiteral("efPassword"), StockData, 308, 132, 250, 20);
    // Masked from the start, so the stored password that LoadControls puts in is not readable on
    // screen.
    m_efPassword->setEchoMode(QLineEdit::Password);
    m_efPassword->TextChange = [this] { efPassword_TextChange(); };
    m_rbZoning[0] = radio(QStringLiteral("rbZoning"), 0, General, 59, 273, 157, 22, QStringLiteral("33%/33%/33%"));
    m_rbZoning[0]->SetValue(true);
    m_rbZoning[0]->SetHelpTag(QStringLiteral("Standard Buy/Hold/Sell zoning used in stock club analysis"));
    m_rbZoning[1] = radio(QStringLiteral("rbZoning"), 1, General, 59, 303, 157, 18, QStringLiteral("25%/50%/25%"));
    m_rbZoning[1]->SetHelpTag(QStringLiteral("Alternate Buy/Sell/Hold zoning"));
    for (RadioButton* r : m_rbZoning) r->Action = [this] { rbZoning_Action(); };
    auto* prepNote = label(QStringLiteral("StaticText15"), General, 58, 102, 221, 20,
                           QStringLiteral("Used in the SSG \"Prepared By\" field"));
    greyNote(prepNote, 10);
    prepNote->SetAlignment(TextAlign::Center);
    // The note begins at 102 while the name field above it reaches down to 103, so the two overlap
    // slightly. Letting clicks pass through keeps the whole field usable.
    prepNote->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pmchartpref = new PopupMenu(this, QStringLiteral("pmchartpref"));
    m_pmchartpref->SetBounds(392, 85, 109, 20);
    m_pmchartpref->SetTextSize(9);
    m_pmchartpref->AddRows(kChartItems);
    // The rows must have been added before one can be selected.
    m_pmchartpref->SetListIndex(kOneYear);
    m_pmchartpref->SetHelpTag(QStringLiteral("Default Price History graph printed on the Stock Summary Report"));
    page(m_pmchartpref, General);
    m_cbFreeData = check(QStringLiteral("cbFreeData"), StockData, 144, 314, 389, 20,
                         QStringLiteral(" Use Free Internet Stock Data Sources"));
    m_cbFreeData->SetHelpTag(QStringLiteral("Retrieve stock data from free internet sources. Data must be verified by you!"));
    m_cbFreeData->Action = [this] { cbFreeData_Action(); };
    // Two lines: the caption is wider than the box.
    m_cbUpdates = check(QStringLiteral("cbUpdates"), General, 352, 171, 188, 36,
                        QStringLiteral("Automatically Check For\nARB Updates"));
    m_cbUpdates->SetValue(true);
    m_cbUpdates->SetHelpTag(QStringLiteral("Check the Velko Software Website for the most recent version of ARB"));

    m_eRectangle = swatch(QStringLiteral("eRectangle"), Graph, 57, 91);
    m_sRectangle = swatch(QStringLiteral("sRectangle"), Graph, 57, 122);
    m_pRectangle = swatch(QStringLiteral("pRectangle"), Graph, 57, 153);
    m_cRectangle = swatch(QStringLiteral("cRectangle"), Graph, 57, 184);
    m_eRectangle->MouseDown = [this](int, int) { eRectangle_MouseDown(); return false; };
    m_sRectangle->MouseDown = [this](int, int) { sRectangle_MouseDown(); return false; };
    m_pRectangle->MouseDown = [this](int, int) { pRectangle_MouseDown(); return false; };
    m_cRectangle->MouseDown = [this](int, int) { cRectangle_MouseDown(); return false; };
    m_stearnings = label(QStringLiteral("stearnings"), Graph, 105, 93, 158, 20, QStringLiteral("Earnings Per Share"));
    m_stSales = label(QStringLiteral("stSales"), Graph, 105, 124, 158, 20, QStringLiteral("Sales"));
    m_stPretax = label(QStringLiteral("stPretax"), Graph, 105, 155, 158, 20, QStringLiteral("Pretax Income"));
    m_stCash = label(QStringLiteral("stCash"), Graph, 105, 186, 158, 20, QStringLiteral("Cash Flow Per Share"));
    // Listed in the order of kDefaultColors, so that one index serves both arrays. Event_Open
    // later replaces these colours with the stored ones.
    Label* lineLabels[4] = {m_stearnings, m_stSales, m_stPretax, m_stCash};
    for (int i = 0; i < 4; ++i) {
        lineLabels[i]->SetBold(true);
        lineLabels[i]->SetTextColor(RGBColor(kDefaultColors[i]));
    }
    m_PushButton1 = button(QStringLiteral("PushButton1"), Graph, 95, 224, 112, 20, QStringLiteral("Default Colors"));
    m_PushButton1->Action = [this] { PushButton1_Action(); };
    m_rbDotted[0] = radio(QStringLiteral("rbDotted"), 0, Graph, 370, 96, 148, 25, QStringLiteral("Use Dotted Line"));
    m_rbDotted[0]->SetValue(true);
    m_rbDotted[0]->SetHelpTag(QStringLiteral("Used a dotted line for the Sale and EPS projections on the graph"));
    m_rbDotted[1] = radio(QStringLiteral("rbDotted"), 1, Graph, 370, 135, 148, 25, QStringLiteral("Use Solid Line"));
    m_rbDotted[1]->SetHelpTag(QStringLiteral("Use Solid Line"));
    for (RadioButton* r : m_rbDotted) r->Action = [this] { rbDotted_Action(); };
    group(QStringLiteral("GroupBox1"), Graph, 36, 66, 250, 247, QStringLiteral("Colors for Graph Plot"));
    m_PushButton2 = button(QStringLiteral("PushButton2"), Graph, 95, 254, 112, 20, QStringLiteral("TK Colors"));
    m_PushButton2->Action = [this] { PushButton2_Action(); };
    auto* editNote = label(QStringLiteral("StaticText21"), Graph, 40, 283, 244, 20,
                           QStringLiteral("To edit colors, click on the color samples."));
    editNote->SetTextSize(9);
    editNote->SetTextColor(RGBColor(0xCCCCCC));
    editNote->SetEnabled(false);
    group(QStringLiteral("GroupBox2"), Graph, 313, 66, 250, 113, QStringLiteral("Graph Projection Lines"));
    group(QStringLiteral("GroupBox3"), General, 24, 249, 284, 83, QStringLiteral("Analysis Zoning"));
    group(QStringLiteral("GroupBox4"), General, 24, 52, 284, 70, QStringLiteral("Enter Your Name"));
    group(QStringLiteral("GroupBox5"), General, 322, 52, 250, 80, QStringLiteral("Company Stock Price Chart"));
    auto* chartNote = label(QStringLiteral("StaticText20"), General, 332, 113, 229, 20,
                            QStringLiteral("Default for the Stock Summary Report"));
    greyNote(chartNote, 10);
    chartNote->SetAlignment(TextAlign::Center);
    group(QStringLiteral("GroupBox6"), General, 322, 136, 250, 94, QStringLiteral("ARB Updates"));
    group(QStringLiteral("GroupBox7"), Graph, 313, 194, 250, 119, QStringLiteral("Cash Flow Per Share"));
    m_cbCashFlow = check(QStringLiteral("cbCashFlow"), Graph, 339, 244, 216, 20, QStringLiteral("Plot Cash Flow Per Share"));
    m_cbCashFlow->Action = [this] { cbCashFlow_Action(); };
    m_cbupdatequote = check(QStringLiteral("cbupdatequote"), StockData, 144, 288, 381, 20,
                            QStringLiteral("Update Stock Quotes When Opening Data Files"));
    m_cbupdatequote->SetHelpTag(QStringLiteral("Automatically retrieve the latest price, 52-week high and low, and "
                                               "earning report news when opening saved files."));
    m_efEmail = field(QStringLiteral("efEmail"), StockData, 308, 101, 250, 20);
    m_cbshowtyping = check(QStringLiteral("cbshowtyping"), StockData, 307, 154, 228, 20,
                           QStringLiteral("Show Typing (Password)"));
    m_cbshowtyping->Action = [this] { cbshowtyping_Action(); };
    m_rbDataService[0] = radio(QStringLiteral("rbDataService"), 0, StockData, 31, 134, 143, 20, QStringLiteral("Use NAIC"));
    m_rbDataService[0]->SetValue(true);
    m_rbDataService[1] = radio(QStringLiteral("rbDataService"), 1, StockData, 31, 159, 143, 20,
                               QStringLiteral("Use StockCentral"));
    for (RadioButton* r : m_rbDataService) {
        r->SetBold(true);
        r->SetTextSize(10);
    }
    label(QStringLiteral("StaticText22"), StockData, 215, 235, 143, 20, QStringLiteral("Password:"));
    label(QStringLiteral("StaticText23"), StockData, 215, 206, 156, 20, QStringLiteral("User Name:"));
    m_cbshowtyping2 = check(QStringLiteral("cbshowtyping2"), StockData, 307, 258, 228, 20,
                            QStringLiteral("Show Typing (Password)"));
    m_cbshowtyping2->Action = [this] { cbshowtyping2_Action(); };
    for (CheckBox* c : {m_cbshowtyping, m_cbshowtyping2}) {
        c->SetTextSize(9);
        c->setFocusPolicy(Qt::ClickFocus);   // the Tab key passes over it
    }
    m_efEmail2 = field(QStringLiteral("efEmail2"), StockData, 308, 205, 250, 20);
    m_efPassword2 = field(QStringLiteral("efPassword2"), StockData, 308, 235, 250, 20);
    m_efPassword2->setEchoMode(QLineEdit::Password);
    m_efPassword2->TextChange = [this] { efPassword2_TextChange(); };
    label(QStringLiteral("StaticText24"), StockData, 215, 79, 220, 20, QStringLiteral("NAIC Stock Data Service"))->SetBold(true);
    label(QStringLiteral("StaticText25"), StockData, 215, 184, 217, 20, QStringLiteral("StockCentral Data Service"))
        ->SetBold(true);
    label(QStringLiteral("StaticText26"), StockData, 33, 90, 177, 39, QStringLiteral("Select Data Service\nTo Use"))
        ->SetBold(true);
    auto* carLabel = label(QStringLiteral("stearnings1"), Comparisons, 337, 131, 158, 47,
                           QStringLiteral("Stock Comparison\nHighlight Color"));
    carLabel->SetBold(true);
    m_CARrectangle = swatch(QStringLiteral("CARrectangle"), Comparisons, 288, 137);
    m_CARrectangle->MouseDown = [this](int, int) { CARrectangle_MouseDown(); return false; };
    m_PushButton3 = button(QStringLiteral("PushButton3"), Comparisons, 244, 228, 112, 20, QStringLiteral("Default Color"));
    m_PushButton3->Action = [this] { PushButton3_Action(); };
    group(QStringLiteral("GroupBox8"), General, 322, 236, 250, 80, QStringLiteral("Help Tags"));
    m_cbHelpTag = check(QStringLiteral("cbHelpTag"), General, 352, 267, 188, 36, QStringLiteral("Use Help Tags"));
    m_cbHelpTag->SetValue(true);
    auto* tagNote = label(QStringLiteral("StaticText27"), General, 322, 320, 258, 35,
                          QStringLiteral("Help Tags are yellow help boxes that appear\n"
                                         "when the mouse hovers over certain controls."));
    tagNote->SetTextSize(9);
    tagNote->SetTextColor(RGBColor(0x7D7D7D));
    tagNote->SetAlignment(TextAlign::Center);
    auto* carNote = label(QStringLiteral("StaticText28"), Comparisons, 171, 181, 258, 35,
                          QStringLiteral("Click the color square to select highlight color."));
    carNote->SetTextSize(10);
    carNote->SetTextColor(RGBColor(0x7D7D7D));
    carNote->SetAlignment(TextAlign::Center);
    carNote->setWordWrap(true);
    group(QStringLiteral("GroupBox9"), General, 24, 125, 284, 119, QStringLiteral("Database Location"));
    m_efDatabase = field(QStringLiteral("efDatabase"), General, 52, 184, 243, 20);
    m_efDatabase->SetText(QString::fromLatin1(kPlaceholder));
    m_efDatabase->SetTextSize(10);
    m_efDatabase->SetTextColor(RGBColor(kGrey));
    // The path can't be typed, since what gets saved is the file reference in dbpath and not this
    // text. Only Browse produces a new reference.
    m_efDatabase->SetReadOnly(true);
    m_efDatabase->SetHelpTag(QStringLiteral("Allows the use of a different database file other than the default "
                                            "location. You need to copy or move a database file to the desired "
                                            "location before setting this preference."));
    // Clicks on the field are caught through eventFilter, which calls efDatabase_MouseDown.
    m_efDatabase->installEventFilter(this);
    m_PushButton4 = button(QStringLiteral("PushButton4"), General, 54, 214, 80, 20, QStringLiteral("Browse"));
    m_PushButton4->Action = [this] { PushButton4_Action(); };
    m_rbDatabase[0] = radio(QStringLiteral("rbDatabase"), 0, General, 30, 152, 81, 20, QStringLiteral("Default"));
    m_rbDatabase[0]->SetValue(true);
    m_rbDatabase[1] = radio(QStringLiteral("rbDatabase"), 1, General, 30, 183, 21, 20, QString());
    for (RadioButton* r : m_rbDatabase) r->Action = [this] { rbDatabase_Action(); };
    // Created empty; LoadControls fills in the text that describes the default location.
    m_StaticText1 = label(QStringLiteral("StaticText1"), General, 146, 152, 154, 20, QString());
    greyNote(m_StaticText1, 10);

    // The frames lie over the tab panel and under everything else.
    for (GroupBox* g : groups) g->lower();
    // Each lower call puts its widget beneath all its siblings, so the panel has to be last.
    // Lowered before the frames, it would end up above them and cover them.
    m_TabPanel1->lower();

    // Keyboard order: the buttons, the tabs, then each page's controls.
    const QList<QWidget*> chain = {
        m_Apply, m_Cancel, m_TabPanel1->Bar(),
        m_efName, m_rbZoning[0], m_rbZoning[1], m_pmchartpref, m_cbUpdates, m_cbHelpTag, m_efDatabase,
        m_PushButton4, m_rbDatabase[0], m_rbDatabase[1],
        m_efEmail, m_efPassword, m_efEmail2, m_efPassword2, m_rbDataService[0], m_rbDataService[1],
        m_cbupdatequote, m_cbFreeData,
        m_PushButton1, m_rbDotted[0], m_rbDotted[1], m_PushButton2, m_cbCashFlow, m_PushButton3};
    // Links each control to the one before it in the list, so a new control only needs its place
    // in the list. The two "Show Typing" boxes are left out because they take focus by click only.
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// The controls' own loading from App, in form order.
void PrefsWindow::LoadControls() {
    // Fills the controls from App and changes nothing there directly. Colours and the library
    // location are left to Event_Open, and the free-data box to the constructor.
    App* a = app();
    if (!a) return;
    m_efName->SetText(a->Preparer);
    if (!a->password.isEmpty()) m_efPassword->SetText(a->password);
    // Studies are zoned in thirds only for "Normal"; anything else, nothing stored
    // included, zones them 25/50/25, and the window shows what is in effect.
    m_rbZoning[a->ZoningPref == QLatin1String("Normal") ? 0 : 1]->SetValue(true);
    const int chart = ValInt(a->chartpref);
    // Only 0 to 24 are rows of the list. A stored "40" or a negative number selects "1 Year"
    // instead of leaving the menu without a valid row.
    m_pmchartpref->SetListIndex(chart >= 0 && chart < kChartItems.size() ? chart : kOneYear);
    m_cbUpdates->SetValue(a->checkupdates);
    m_rbDotted[a->UseDottedLine ? 0 : 1]->SetValue(true);
    m_cbCashFlow->SetValue(a->PlotCashFlow);
    m_cbupdatequote->SetValue(a->updatequote);
    m_efEmail->SetText(a->email);
    // A value that is none of the three leaves the first button selected, as CreateControls set
    // it. With "Free" the two buttons are disabled, because neither log-in service is in use.
    if (a->DataService == QLatin1String("NAIC")) {
        m_rbDataService[0]->SetValue(true);
    } else if (a->DataService == QLatin1String("StockCentral")) {
        m_rbDataService[1]->SetValue(true);
    } else if (a->DataService == QLatin1String("Free")) {
        m_rbDataService[0]->SetEnabled(false);
        m_rbDataService[1]->SetEnabled(false);
    }
    m_efEmail2->SetText(a->email2);
    if (!a->password2.isEmpty()) m_efPassword2->SetText(a->password2);
    // A stored password can never be shown: its box stays off until the field is emptied.
    m_cbshowtyping->SetEnabled(m_efPassword->Text().isEmpty());
    m_cbshowtyping2->SetEnabled(m_efPassword2->Text().isEmpty());
    m_cbHelpTag->SetValue(a->MyHelpTag);
    m_StaticText1->SetText(QStringLiteral("/Documents/StockLibrary.rsd"));
}

// The colours go through the setters, so the samples, the labels and the members that Save reads
// start out equal. Without this the colour members would not match what App holds.
void PrefsWindow::Event_Open() {
    App* a = app();
    if (!a) return;
    SetGraphColor(0, a->eColor);
    SetGraphColor(1, a->sColor);
    SetGraphColor(2, a->pColor);
    SetGraphColor(3, a->cColor);
    SetComparisonColor(a->CARcolor == 0 ? kComparisonDefault : a->CARcolor);
    if (m_cbFreeData->Value()) {
        m_efEmail->SetEnabled(false);
        m_efPassword->SetEnabled(false);
    }
    // "Default" and an empty text both mean the standard library; dbpath is left as it is then,
    // and the first button is selected.
    if (a->dblocation == QLatin1String("Default") || a->dblocation.isEmpty()) {
        m_rbDatabase[0]->SetValue(true);
    } else {
        // A location that no longer resolves stays selected, so Save keeps it rather
        // than silently falling back to the default library.
        const QString path = StoredReferencePath(a->dblocation);
        // When the reference can't be resolved, the field keeps its placeholder text while dbpath
        // below still receives the reference.
        if (!path.isEmpty()) m_efDatabase->SetText(path);
        // dbpath holds the stored reference text and the field shows the readable path. Only
        // dbpath is saved, so the two must be changed together.
        dbpath = a->dblocation;
        m_rbDatabase[1]->SetValue(true);
        m_efDatabase->SetTextColor(Qt::black);
    }
}

void PrefsWindow::Event_Activate() {
    // From now on cbFreeData_Action may show its message; before the window has been activated, a
    // change of the box stays silent.
    iamopen = true;
}

void PrefsWindow::Show() {
    // Set before show, because Qt does not apply a new modality to a window that is already
    // visible.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void PrefsWindow::keyPressEvent(QKeyEvent* e) {
    // Return presses "Save" wherever the focus is; Escape does nothing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_Apply->Push();
        return;
    }
    Window::keyPressEvent(e);
}

// Only watches the click and does not consume it by itself: the answer comes from the base class,
// so the field's own handling can still follow.
bool PrefsWindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_efDatabase && e->type() == QEvent::MouseButtonPress) efDatabase_MouseDown();
    return Window::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------
// Settings written at once

void PrefsWindow::rbZoning_Action() {
    // Writes the same two words that Apply_Action stores, so the rest of the program sees no
    // difference between a choice made here and one that was saved.
    if (App* a = app()) a->ZoningPref = m_rbZoning[0]->Value() ? QStringLiteral("Normal") : QStringLiteral("25");
}

// FileValues reads this setting back from App and not from the buttons, so the handler is needed
// for Save to store the right line style.
void PrefsWindow::rbDotted_Action() {
    if (App* a = app()) a->UseDottedLine = m_rbDotted[0]->Value();
}

void PrefsWindow::cbCashFlow_Action() {
    if (App* a = app()) a->PlotCashFlow = m_cbCashFlow->Value();
}

void PrefsWindow::cbFreeData_Action() {
    const bool on = m_cbFreeData->Value();
    // Free sources need no log-in, so both accounts and the choice between them are locked
    // together. Disabling keeps their contents, so they come back unchanged when the box is
    // cleared.
    for (Control* c : std::initializer_list<Control*>{m_efEmail, m_efPassword, m_efEmail2, m_efPassword2,
                                                      m_rbDataService[0], m_rbDataService[1]})
        c->SetEnabled(!on);
    // Takes effect at once, whereas DataService changes only on Save.
    if (App* a = app()) a->FreeData = on;
    // The stored log-in is left alone: Save decides what App keeps.
    if (on && iamopen)
        MsgBox(QStringLiteral("This option retrieves data from internet web sites. You must verify the accuracy "
                              "of the data if used for investment decisions."));
}

// ---------------------------------------------------------------------------------------
// Passwords

void PrefsWindow::ShowTyping(CheckBox* box, TextField* field) {
    // Typing can be made visible only while the field is empty, so a password already there is
    // never revealed. If the field holds text, the box is cleared again and the field stays
    // masked. To read along, the user has to empty the field, tick the box and then type.
    if (box->Value() && field->Text().isEmpty()) {
        field->setEchoMode(QLineEdit::Normal);
        return;
    }
    field->setEchoMode(QLineEdit::Password);
    box->SetValue(false);
}

// Runs on each change of the text and makes the masking follow the box. Emptying the field turns
// the box back on, which is the way out for a stored password: LoadControls disabled its box, and
// deleting the text makes it usable again. The box isn't disabled here when text appears, so
// visible typing can be switched off halfway.
void PrefsWindow::PasswordChanged(CheckBox* box, TextField* field) {
    field->setEchoMode(box->Value() ? QLineEdit::Normal : QLineEdit::Password);
    if (field->Text().isEmpty()) box->SetEnabled(true);
}

// Both accounts share the two helpers; each pair here must name the box and the field of the same
// account.
void PrefsWindow::cbshowtyping_Action() { ShowTyping(m_cbshowtyping, m_efPassword); }
void PrefsWindow::cbshowtyping2_Action() { ShowTyping(m_cbshowtyping2, m_efPassword2); }
void PrefsWindow::efPassword_TextChange() { PasswordChanged(m_cbshowtyping, m_efPassword); }
void PrefsWindow::efPassword2_TextChange() { PasswordChanged(m_cbshowtyping2, m_efPassword2); }

// ---------------------------------------------------------------------------------------
// Colours

void PrefsWindow::SetGraphColor(int line, quint32 rgb) {
    // The three arrays share one order: earnings, sales, pretax, cash flow. The line must be 0 to
    // 3, as it is not checked. Changing the sample, the label and the stored number together is
    // what keeps the window and the saved value in step, so colours should be set through here and
    // not on the controls.
    Rectangle* swatches[4] = {m_eRectangle, m_sRectangle, m_pRectangle, m_cRectangle};
    Label* labels[4] = {m_stearnings, m_stSales, m_stPretax, m_stCash};
    quint32* props[4] = {&myEcolor, &myScolor, &myPcolor, &myCcolor};
    swatches[line]->SetFillColor(RGBColor(rgb));
    labels[line]->SetTextColor(RGBColor(rgb));
    *props[line] = rgb;
}

// Takes a reference to an array of exactly four, so a table of another length would not compile.
void PrefsWindow::SetGraphColors(const quint32 (&rgb)[4]) {
    for (int i = 0; i < 4; ++i) SetGraphColor(i, rgb[i]);
}

// Keeps the sample and MyCARcolor equal; Save reads the member, not the sample.
void PrefsWindow::SetComparisonColor(quint32 rgb) {
    m_CARrectangle->SetFillColor(RGBColor(rgb));
    MyCARcolor = rgb;
}

// The dialog starts from the line's present colour and changes it in place. If the user cancels,
// SelectColor returns false and the line keeps its colour.
void PrefsWindow::PickGraphColor(int line) {
    const quint32 current[4] = {myEcolor, myScolor, myPcolor, myCcolor};
    QColor c = RGBColor(current[line]);
    if (SelectColor(c, QString::fromLatin1(kPickPrompt))) SetGraphColor(line, ColorToRGB(c));
}

void PrefsWindow::eRectangle_MouseDown() { PickGraphColor(0); }
void PrefsWindow::sRectangle_MouseDown() { PickGraphColor(1); }
void PrefsWindow::pRectangle_MouseDown() { PickGraphColor(2); }
void PrefsWindow::cRectangle_MouseDown() { PickGraphColor(3); }

void PrefsWindow::CARrectangle_MouseDown() {
    QColor c = RGBColor(MyCARcolor);
    if (SelectColor(c, QString::fromLatin1(kPickPrompt))) SetComparisonColor(ColorToRGB(c));
}

// The three default buttons change only this window's colours; App and the file get them on Save.
void PrefsWindow::PushButton1_Action() { SetGraphColors(kDefaultColors); }
void PrefsWindow::PushButton2_Action() { SetGraphColors(kTKColors); }
void PrefsWindow::PushButton3_Action() { SetComparisonColor(kComparisonDefault); }

// ---------------------------------------------------------------------------------------
// Library location

void PrefsWindow::efDatabase_MouseDown() {
    // A click chooses the custom location and clears the placeholder, but it sets no reference. As
    // long as dbpath is empty, FileValues still saves "Default", so a click without a file picked
    // afterwards does not change the library.
    m_rbDatabase[1]->SetValue(true);
    if (m_efDatabase->Text() == QLatin1String(kPlaceholder)) m_efDatabase->SetText(QString());
}

void PrefsWindow::PushButton4_Action() {
    const QString prompt = QStringLiteral("Select a Database File");
    const QString path = GetOpenFilePath(prompt, FileTypes::DialogFilter(QStringLiteral("application/rsd")),
                                         DocumentsFolder());
    // An empty path means no file was chosen; the earlier location and the selected button stay as
    // they were.
    if (path.isEmpty()) return;
    // Decoding and encoding again brings the reference into lines of 76 characters, the form used
    // in the file. Apply_Action compares locations as text, so the same reference wrapped
    // differently would count as a new library.
    dbpath = prefsfile::WrappedBase64(QByteArray::fromBase64(MakeFileReference(path).toLatin1()));
    // For display only; the reference made above is what gets saved.
    m_efDatabase->SetText(QFileInfo(path).absoluteFilePath());
    m_rbDatabase[1]->SetValue(true);
}

void PrefsWindow::rbDatabase_Action() {
    // Grey marks the path as not in use while the default location is selected. The path and
    // dbpath are kept, so switching back needs no new Browse.
    m_efDatabase->SetTextColor(m_rbDatabase[1]->Value() ? QColor(Qt::black) : RGBColor(kGrey));
}

// ---------------------------------------------------------------------------------------
// Save and Cancel

PrefsFileValues PrefsWindow::FileValues(const QDate& today) const {
    // Collects the window's state without changing App, so Apply_Action can drop the result if a
    // later step fails. Typed names lose their line breaks here, because a break would shift the
    // lines of the file; the passwords stay as typed, since Text encodes them.
    PrefsFileValues v;
    const App* a = app();
    v.email = prefsfile::OneLine(m_efEmail->Text());
    v.password = m_efPassword->Text();
    v.preparer = prefsfile::OneLine(m_efName->Text());
    v.zoningNormal = m_rbZoning[0]->Value();
    v.chartIndex = m_pmchartpref->ListIndex();
    // The free-data box is asked first because the disabled service buttons still keep a
    // selection, which would otherwise win. With the box off and neither button telling otherwise,
    // NAIC is the result.
    if (m_cbFreeData->Value()) v.dataService = QStringLiteral("Free");
    else if (m_rbDataService[1]->Value()) v.dataService = QStringLiteral("StockCentral");
    else v.dataService = QStringLiteral("NAIC");
    v.checkUpdates = m_cbUpdates->Value();
    v.date = today;
    v.eColor = myEcolor;
    v.sColor = myScolor;
    v.pColor = myPcolor;
    v.cColor = myCcolor;
    // rbDotted_Action has already put the user's choice into App, so it is taken from there.
    // Without an App it counts as a solid line.
    v.dotted = a && a->UseDottedLine;
    v.plotCashFlow = m_cbCashFlow->Value();
    v.updateQuote = m_cbupdatequote->Value();
    v.email2 = prefsfile::OneLine(m_efEmail2->Text());
    v.password2 = m_efPassword2->Text();
    v.carColor = MyCARcolor;
    v.helpTags = m_cbHelpTag->Value();
    // A custom location needs both the selected button and a reference. With the button selected
    // but dbpath empty, or with a reference left over while "Default" is selected, "Default" is
    // saved.
    v.location = (m_rbDatabase[1]->Value() && !dbpath.isEmpty()) ? prefsfile::LocationLines(dbpath)
                                                                  : QStringLiteral("Default");
    return v;
}

// The order is open, write, take over. The two steps that can fail come first and return early, so
// the assignments to App further down run only when both have succeeded.
void PrefsWindow::Apply_Action() {
    App* a = app();
    if (!a) return;
    const PrefsFileValues v = FileValues(Today());
    // A newly chosen library is opened before anything is taken over. One that cannot be
    // (another program holds it, it is no database, it cannot be made) is not taken: the
    // library in use stays, with every save that goes to it, and so do the preferences that
    // name it; the window stays open with the user's choices.
    OpenedLibrary chosen;
    // The library is opened only when the location text differs from the one in use. If it is the
    // same, OpenLibrary is not called and chosen stays as created, which the last step relies on.
    if (v.location != a->dblocation && !a->OpenLibrary(v.location, chosen)) {
        MsgBox(a->LibraryRefusal(chosen) + QStringLiteral(" None of your preferences was changed."));
        return;
    }
    // The file next: when it cannot be written nothing is taken over and the window
    // stays open, so the user knows the settings were not kept.
    QString why;
    if (!prefsfile::Write(prefsfile::FilePath(), prefsfile::Text(v), &why)) {
        MsgBox(QStringLiteral("Your preferences could not be saved to the file \"ARB3 prefs\": ") + why +
               QStringLiteral(". None of them was changed."));
        return;
    }
    // Nothing from here on is checked for failure: the file already holds these values, and App
    // now has to match it.
    a->Preparer = v.preparer;
    a->email = v.email;
    a->password = v.password;
    a->email2 = v.email2;
    a->password2 = v.password2;
    // Stored as words and, below, the chart row as text, because LoadControls and HeldValues read
    // both settings in that form.
    a->ZoningPref = v.zoningNormal ? QStringLiteral("Normal") : QStringLiteral("25");
    a->chartpref = QString::number(v.chartIndex);
    a->DataService = v.dataService;
    a->checkupdates = v.checkUpdates;
    a->updatequote = v.updateQuote;
    a->MyHelpTag = v.helpTags;
    // The same members filled the colours in v, so App and the file receive equal numbers.
    a->eColor = myEcolor;
    a->sColor = myScolor;
    a->pColor = myPcolor;
    a->cColor = myCcolor;
    a->CARcolor = MyCARcolor;
    // Keeps exactly the text that was written to the file, so an unchanged location compares equal
    // at the next Save and the library is not opened again.
    a->dblocation = v.location;
    // Switches only when a new library was really opened above; for an unchanged location the one
    // in use simply stays.
    if (chosen.IsOpen()) a->UseLibrary(chosen);
    // Kept last because the window deletes itself when closed, so its members should not be used
    // after this.
    CloseWindow();
}

void PrefsWindow::Cancel_Action() {
    // Typed fields, colours and the chosen library live only in this window until Save, so closing
    // it is enough to drop them.
    CloseWindow();
}
