#pragma once
// The preferences window: four pages of program-wide settings taken from App when it
// opens. The zoning, free-data, projection-line and cash-flow controls write App at once;
// everything else waits for "Save", which also writes the preferences file. Each
// Preferences command makes a new window; nothing carries over except through App.

#include "framework/Window.h"

class CheckBox;
class GroupBox;
class Label;
class PopupMenu;
class PushButton;
class RadioButton;
class Rectangle;
class TabPanel;
class TextField;
class QKeyEvent;
struct PrefsFileValues;

class PrefsWindow : public Window {
    Q_OBJECT
public:
    PrefsWindow();

    // Makes a window, sets its free-data box from App and shows it: what every
    // Preferences command does.
    static PrefsWindow* ShowPreferences();

    // Properties.
    QString dbpath;            // chosen library file: base64 of its stored reference, 76 a line
    bool iamopen = false;      // true from the first activation on
    quint32 MyCARcolor = 0;
    quint32 myCcolor = 0;
    quint32 myEcolor = 0;
    quint32 myPcolor = 0;
    quint32 myScolor = 0;

    // Controls.
    PushButton* Apply() const { return m_Apply; }
    PushButton* Cancel() const { return m_Cancel; }
    TabPanel* TabPanel1() const { return m_TabPanel1; }
    TextField* efName() const { return m_efName; }
    TextField* efPassword() const { return m_efPassword; }
    TextField* efEmail() const { return m_efEmail; }
    TextField* efEmail2() const { return m_efEmail2; }
    TextField* efPassword2() const { return m_efPassword2; }
    TextField* efDatabase() const { return m_efDatabase; }
    RadioButton* rbZoning(int i) const { return m_rbZoning[i & 1]; }
    RadioButton* rbDotted(int i) const { return m_rbDotted[i & 1]; }
    RadioButton* rbDataService(int i) const { return m_rbDataService[i & 1]; }
    RadioButton* rbDatabase(int i) const { return m_rbDatabase[i & 1]; }
    PopupMenu* pmchartpref() const { return m_pmchartpref; }
    CheckBox* cbFreeData() const { return m_cbFreeData; }
    CheckBox* cbUpdates() const { return m_cbUpdates; }
    CheckBox* cbCashFlow() const { return m_cbCashFlow; }
    CheckBox* cbupdatequote() const { return m_cbupdatequote; }
    CheckBox* cbshowtyping() const { return m_cbshowtyping; }
    CheckBox* cbshowtyping2() const { return m_cbshowtyping2; }
    CheckBox* cbHelpTag() const { return m_cbHelpTag; }
    Rectangle* eRectangle() const { return m_eRectangle; }
    Rectangle* sRectangle() const { return m_sRectangle; }
    Rectangle* pRectangle() const { return m_pRectangle; }
    Rectangle* cRectangle() const { return m_cRectangle; }
    Rectangle* CARrectangle() const { return m_CARrectangle; }
    Label* stearnings() const { return m_stearnings; }
    Label* stSales() const { return m_stSales; }
    Label* stPretax() const { return m_stPretax; }
    Label* stCash() const { return m_stCash; }
    Label* StaticText1() const { return m_StaticText1; }
    PushButton* PushButton1() const { return m_PushButton1; }
    PushButton* PushButton2() const { return m_PushButton2; }
    PushButton* PushButton3() const { return m_PushButton3; }
    PushButton* PushButton4() const { return m_PushButton4; }

    // Handlers.
    void Apply_Action();
    void Cancel_Action();
    void efPassword_TextChange();
    void efPassword2_TextChange();
    void rbZoning_Action();
    void cbFreeData_Action();
    void eRectangle_MouseDown();
    void sRectangle_MouseDown();
    void pRectangle_MouseDown();
    void cRectangle_MouseDown();
    void CARrectangle_MouseDown();
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void rbDotted_Action();
    void cbCashFlow_Action();
    void cbshowtyping_Action();
    void cbshowtyping2_Action();
    void efDatabase_MouseDown();
    void PushButton4_Action();
    void rbDatabase_Action();
    void Event_Activate() override;
    void Event_Open() override;

    // The file's contents as Save would write them now (line 8 dated `today`).
    PrefsFileValues FileValues(const QDate& today) const;

    void Show();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void LoadControls();
    // One graph line: its swatch, its label and its colour property at once.
    void SetGraphColor(int line, quint32 rgb);
    void SetGraphColors(const quint32 (&rgb)[4]);
    void SetComparisonColor(quint32 rgb);
    void PickGraphColor(int line);
    void ShowTyping(CheckBox* box, TextField* field);
    void PasswordChanged(CheckBox* box, TextField* field);

    PushButton* m_Apply = nullptr;
    PushButton* m_Cancel = nullptr;
    TabPanel* m_TabPanel1 = nullptr;
    TextField* m_efName = nullptr;
    TextField* m_efPassword = nullptr;
    TextField* m_efEmail = nullptr;
    TextField* m_efEmail2 = nullptr;
    TextField* m_efPassword2 = nullptr;
    TextField* m_efDatabase = nullptr;
    RadioButton* m_rbZoning[2] = {};
    RadioButton* m_rbDotted[2] = {};
    RadioButton* m_rbDataService[2] = {};
    RadioButton* m_rbDatabase[2] = {};
    PopupMenu* m_pmchartpref = nullptr;
    CheckBox* m_cbFreeData = nullptr;
    CheckBox* m_cbUpdates = nullptr;
    CheckBox* m_cbCashFlow = nullptr;
    CheckBox* m_cbupdatequote = nullptr;
    CheckBox* m_cbshowtyping = nullptr;
    CheckBox* m_cbshowtyping2 = nullptr;
    CheckBox* m_cbHelpTag = nullptr;
    Rectangle* m_eRectangle = nullptr;
    Rectangle* m_sRectangle = nullptr;
    Rectangle* m_pRectangle = nullptr;
    Rectangle* m_cRectangle = nullptr;
    Rectangle* m_CARrectangle = nullptr;
    Label* m_stearnings = nullptr;
    Label* m_stSales = nullptr;
    Label* m_stPretax = nullptr;
    Label* m_stCash = nullptr;
    Label* m_StaticText1 = nullptr;
    PushButton* m_PushButton1 = nullptr;
    PushButton* m_PushButton2 = nullptr;
    PushButton* m_PushButton3 = nullptr;
    PushButton* m_PushButton4 = nullptr;
};
