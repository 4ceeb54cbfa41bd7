#pragma once
// The Stock Split dialog: "Enter the Stock Split Ratio:" new shares "for" old shares.
// One instance serves every analysis window. OK hides it, and the study keeps the ratio
// for its next split; Cancel (or the desktop) closes and discards it, so the next split
// starts from a fresh dialog. A ratio confirmed for one study is never offered to another.

#include "framework/Window.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

class Label;
class TextField;
class PushButton;

class SplitWindow : public Window {
    Q_OBJECT
public:
    SplitWindow();

    // The field texts as they stood when OK was pressed.
    QString Newshares;
    QString Oldshares;

    Label* StaticText1() const;
    TextField* efNewShares() const;
    TextField* efOldShares() const;
    Label* StaticText2() const;
    PushButton* PushButton1() const;   // Cancel
    PushButton* PushButton2() const;   // OK

    // Shows the dialog modally for a study until OK hides it or it closes (Cancel, or the
    // desktop closing it); true after OK. It shows as built, or with `lastRatio` (new
    // shares, old shares), the ratio last confirmed for that study.
    bool ShowModal(const std::optional<std::pair<QString, QString>>& lastRatio);

    // A test answers the dialog through this hook instead of a user: it is called in place
    // of the modal wait and types into the fields and presses the buttons itself.
    static void SetModalHook(std::function<void(SplitWindow&)> hook) { AnswerModal(std::move(hook)); }

    void efOldShares_Open(TextField* sender);
    bool efNewShares_KeyDown(TextField* sender, const QString& key);
    bool efOldShares_KeyDown(TextField* sender, const QString& key);
    void efNewShares_LostFocus(TextField* sender);
    void efOldShares_LostFocus(TextField* sender);
    void PushButton1_Action(PushButton* sender);
    void PushButton2_Action(PushButton* sender);

private:
    void Reformat(TextField* field);
    // True when the ratio the fields hold is no split, and the user has been told why.
    bool RefuseRatio();
    bool m_accepted = false;
};

// The live dialog, or a new one when there is none.
SplitWindow* SharedSplitWindow();
