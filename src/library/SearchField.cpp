#include "library/SearchField.h"
#include "framework/Graphics.h"
#include "framework/Window.h"
const QString SearchField::NoRecentSearches = QStringLiteral("No recent searches.");
const QString SearchField::RecentSearchesTitle = QStringLiteral("Recent Searches");
const QString SearchField::ClearAllSearches = QStringLiteral("Clear all searches...");
SearchField::SearchField(Window* w, const QString& name, int index)
    : QWidget(w ? w->Content() : nullptr), Control(w, this, this, name, index) {}
SearchField::~SearchField() = default;
void SearchField::SetText(const QString& s) { m_text = s; if (TextChanged) TextChanged(m_text); }
void SearchField::SetSelStart(int n) { m_selStart = n; }
void SearchField::SetSelLen(int n) { m_selLen = n; }
QString SearchField::SelText() const { return m_text.mid(m_selStart, m_selLen); }
void SearchField::SetSelText(const QString&) {}
bool SearchField::Enabled() const { return isEnabled(); }
void SearchField::SetEnabled(bool on) { setEnabled(on); }
void SearchField::SetPlaceHolder(const QString& t) { m_placeHolderText = t; }
void SearchField::SetFocus() { setFocus(Qt::OtherFocusReason); }
void SearchField::AddRow(const QString& t) { m_menuEntries << t; m_macMenuEnabled << true; }
void SearchField::AddSeparator() { AddRow(QStringLiteral("-")); }
void SearchField::DeleteAllRows() { m_menuEntries.clear(); m_macMenuEnabled.clear(); }
bool SearchField::MenuEnabled(int i) const { return m_macMenuEnabled.value(i); }
void SearchField::SetMenuEnabled(int i, bool on) { if (i >= 0 && i < m_macMenuEnabled.size()) m_macMenuEnabled[i] = on; }
void SearchField::AddToHistory(const QString&) {}
void SearchField::NewSearch(const QString&) {}
void SearchField::Update() { repaint(); }
void SearchField::Event_Open() { if (m_opened) return; m_opened = true; if (Open) Open(); }
void SearchField::Event_GotFocus() {}
void SearchField::Event_LostFocus() {}
void SearchField::Event_Paint(Graphics&) {}
bool SearchField::Event_KeyDown(const QString&, bool, bool) { return false; }
bool SearchField::Event_MouseDown(int, int) { return true; }
void SearchField::Event_MouseDrag(int, int) {}
void SearchField::Event_MouseMove(int, int) {}
void SearchField::Event_MouseUp(int, int) {}
void SearchField::Event_DropObject(const QMimeData*, int) {}
void SearchField::Event_EnableMenuItems() {}
bool SearchField::EditClear_Action() { return false; }
bool SearchField::EditCopy_Action() { return false; }
bool SearchField::EditCut_Action() { return false; }
bool SearchField::EditPaste_Action() { return false; }
int SearchField::MaxVisibleChars() const { return 0; }
QRect SearchField::TextRect() const { return QRect(m_textRectX, m_textRectY, m_textRectWidth, m_textRectHeight); }
void SearchField::MenuAction(const QString&) {}
void SearchField::ToggleChariot() {}
void SearchField::paintEvent(QPaintEvent*) {}
void SearchField::focusInEvent(QFocusEvent*) {}
void SearchField::focusOutEvent(QFocusEvent*) {}
void SearchField::keyPressEvent(QKeyEvent*) {}
void SearchField::mousePressEvent(QMouseEvent*) {}
void SearchField::mouseMoveEvent(QMouseEvent*) {}
void SearchField::mouseReleaseEvent(QMouseEvent*) {}
void SearchField::mouseDoubleClickEvent(QMouseEvent*) {}
void SearchField::dragEnterEvent(QDragEnterEvent*) {}
void SearchField::dropEvent(QDropEvent*) {}
bool SearchField::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }
void SearchField::CreateStandardSearchMenu() {}
void SearchField::DrawTextString(Graphics&, const QString&, const QColor&) {}
bool SearchField::IsCancelClick(int, int) { return false; }
bool SearchField::IsMenuClick(int, int) const { return false; }
bool SearchField::IsTextClick(int, int) const { return false; }
void SearchField::OpenSearchMenu() {}
void SearchField::ParseStandardSearchMenuAction(const QString&) {}
QColor SearchField::pGrayScaleColor(const QColor& c) { return c; }
void SearchField::pSelectWord() {}
void SearchField::ShowMenu() {}
void SearchField::UpdateTextRectData() {}
int SearchField::positionAt(int) const { return 0; }
void SearchField::deleteSelectionOrChar(bool) {}
void SearchField::typeKey(const QString&) {}
