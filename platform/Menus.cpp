/*
 * Wraps toolkit menu objects as named components that belong to a form. Image lists hand icons to
 * menu items by index. Actions carry a caption, a picture index and a handler. Each popup menu
 * owns a QMenu, and every item adds itself to that menu when it is made. A chosen item is handed
 * to Application->Dispatch, then runs its action if it has one, otherwise its OnClick.
 */
#include "platform/Menus.h"

#include <QMenu>

TImageList::TImageList(TForm* owner, const String& name) : QObject(owner), TComponent(owner, name) {}

QIcon TImageList::Icon(int index) const {
    // A negative or too-large index gives an empty icon; with three icons, both -1 and 3 give one.
    return index >= 0 && size_t(index) < icons_.size() ? icons_[size_t(index)] : QIcon();
}

TAction::TAction(TForm* owner, const String& name, const String& caption, int imageIndex)
    : QObject(owner), TComponent(owner, name), caption_(caption), imageIndex_(imageIndex) {
    setObjectName(name);
}

bool TAction::Execute() {
    if (!OnExecute)
        return false;
    OnExecute(this);
    return true;
}

TActionList::TActionList(TForm* owner, const String& name, TImageList* images)
    : QObject(owner), TComponent(owner, name), images_(images) {}

TMenuItem::TMenuItem(TForm* owner, TPopupMenu* menu, const String& name, const String& caption)
    : QAction(caption, owner), TComponent(owner, name), menu_(menu) {
    setObjectName(name);
    // A caption of exactly "-" makes the item a separator line.
    if (caption == QStringLiteral("-"))
        setSeparator(true);
    menu_->Menu()->addAction(this);
    // Choosing the item does not run Click inside the toolkit's signal; the signal hands Click to
    // Application->Dispatch.
    connect(this, &QAction::triggered, this, [this] { Application->Dispatch([this] { Click(); }); });
}

void TMenuItem::SetChecked(bool value) {
    if (!isCheckable())
        setCheckable(true);
    setChecked(value);
}

void TMenuItem::SetImageIndex(int index) {
    // With no image list on the menu, the item keeps whatever icon it had.
    if (menu_->Images())
        setIcon(menu_->Images()->Icon(index));
}

void TMenuItem::SetAction(TAction* action) {
    action_ = action;
    setText(action->Caption());
    SetImageIndex(action->ImageIndex());
}

void TMenuItem::SetShortCut(const QKeySequence& keys) {
    setShortcut(keys);
    // Only when the owner is a widget is the item also added to it.
    setShortcutContext(Qt::WindowShortcut);
    if (auto* window = dynamic_cast<QWidget*>(Owner()))
        window->addAction(this);
}

void TMenuItem::Click() {
    // An action takes precedence over OnClick, and whether its handler ran is ignored.
    if (action_)
        action_->Execute();
    else if (OnClick)
        OnClick(this);
}

TPopupMenu::TPopupMenu(TForm* owner, const String& name, TImageList* images)
    : QObject(owner), TComponent(owner, name), images_(images), menu_(new QMenu(owner)) {
    menu_->setObjectName(name);
}

void TPopupMenu::Popup(const QPoint& globalPos) {
    menu_->popup(globalPos);
}
