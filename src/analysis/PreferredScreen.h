#pragma once
// The preferred procedure dialog: the worksheet that turns projected sales into an EPS five
// years out (sales, less expenses at the average pretax margin, less taxes, less the
// preferred dividend, over the shares). Inputs are recomputed when their field loses the
// focus; Use makes the Total the target window's projected EPS. One instance serves every
// analysis window and holds only the worksheet of the study it is shown for (Hold);
// closing it (Use, Cancel, its close box) destroys it, and the next use builds a fresh one.

#include "framework/Window.h"

#include <QPointer>
#include <functional>

class Label;
class TextField;
class PushButton;
class ssWindow;
namespace evaluation { struct PreferredWorksheet; }

class PreferredScreen : public Window {
    Q_OBJECT
public:
    PreferredScreen();

    // The open instance, or a new hidden one.
    static PreferredScreen* Shared();

    // Pretax income handed in by the procedure. The worksheet works every line out from the
    // figures it shows instead: sales or expenses typed change the pretax income.
    double Income = 0;
    QPointer<ssWindow> target;    // the analysis window that receives the result

    // The worksheet as the window's procedure computed it.
    void Fill(const evaluation::PreferredWorksheet& sheet);
    // The dialog as it was built, then `sheet` when there is one: what it shows of a study
    // is that study's alone, whatever it held for another.
    void Hold(const evaluation::PreferredWorksheet* sheet);

    // Shown with Window::ShowModal; a test answers the dialog through this hook, called in
    // place of the modal wait.
    static void SetModalHook(std::function<void(PreferredScreen&)> hook) { AnswerModal(std::move(hook)); }

    Label* StaticText1() const;
    PushButton* PushButton1() const;   // Cancel
    Label* StaticText2() const;
    PushButton* PushButton2() const;   // Use
    Label* StaticText3() const;
    TextField* efsales() const;
    TextField* efexpenses() const;
    TextField* eftaxes() const;
    TextField* efprefdiv() const;
    TextField* efnumshares() const;
    TextField* eftotal() const;
    Label* StaticText4() const;
    Label* StaticText5() const;
    Label* StaticText6() const;
    Label* StaticText7() const;
    Label* StaticText8() const;
    Label* StaticText9() const;
    TextField* efEarnings() const;
    TextField* eftaxrate() const;
    Label* StaticText10() const;

    void PushButton1_Action(PushButton* sender);
    void PushButton2_Action(PushButton* sender);
    void efsales_LostFocus(TextField* sender);
    void efexpenses_LostFocus(TextField* sender);
    void eftaxes_LostFocus(TextField* sender);
    void efprefdiv_LostFocus(TextField* sender);
    void efnumshares_LostFocus(TextField* sender);
    void eftotal_TextChange(TextField* sender);
    bool eftotal_KeyDown(TextField* sender, const QString& key);
    void eftotal_LostFocus(TextField* sender);
    void efEarnings_Open(TextField* sender);
    void eftaxrate_LostFocus(TextField* sender);

private:
    void Layout();
    void CreateControls();
    void Recompute();            // the taxes or their rate, efEarnings and eftotal from the fields as they stand
    void FollowTaxes();
    // A figure typed into the field entered: refused, or taken and every line worked out from
    // it follows. False when it was refused.
    bool Enter(TextField* f);
    bool CommitTotal(TextField* total);   // a typed Total entered; false when it was refused
    void Dismiss();
    bool m_taxesTyped = false;   // the taxes typed lead, and the rate follows them
};
