/*
 * Lays out a container's controls against its sides in a fixed order: top, bottom, left, right,
 * then the client controls that fill what is left. Each pass cuts down the space the next one
 * gets. Add and addItem append entries that own their layout items. itemAt, takeAt and count
 * expose those entries to QLayout. setGeometry places them by walking the entries once for each
 * alignment.
 */
#include "platform/Align.h"

#include <algorithm>
#include <QWidget>

TAlignLayout::TAlignLayout(QWidget* container) : QLayout(container) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // No minimum passes up to the window: a small window cuts its controls off.
    setSizeConstraint(QLayout::SetNoConstraint);
}

// Each entry owns its item, including those from addItem; an item taken by takeAt has left
// entries_ and belongs to the caller.
TAlignLayout::~TAlignLayout() {
    for (const Entry& e : entries_)
        delete e.item;
}

void TAlignLayout::Add(QWidget* control, TAlign align, int size, bool margins) {
    addChildWidget(control);
    // The widget item made here is freed by the destructor; margins becomes Margin (3 pixels each
    // side) or 0.
    entries_.push_back({new QWidgetItem(control), align, size, margins ? Margin : 0});
    invalidate();
}

void TAlignLayout::addItem(QLayoutItem* item) {
    // Items inserted through QLayout itself fill what remains, with no size and no margin.
    entries_.push_back({item, alClient, 0, 0});
    invalidate();
}

QLayoutItem* TAlignLayout::itemAt(int index) const {
    return index >= 0 && index < count() ? entries_[size_t(index)].item : nullptr;
}

QLayoutItem* TAlignLayout::takeAt(int index) {
    if (index < 0 || index >= count())
        return nullptr;
    QLayoutItem* item = entries_[size_t(index)].item;
    entries_.erase(entries_.begin() + index);
    invalidate();
    return item;
}

// Only side-aligned entries count: a top control of size 20 with margins adds 20 + 6 = 26 to the
// height, while client entries add nothing.
QSize TAlignLayout::sizeHint() const {
    int width = 0, height = 0;
    for (const Entry& e : entries_) {
        if (e.align == alTop || e.align == alBottom)
            height += e.size + 2 * e.margin;
        else if (e.align == alLeft || e.align == alRight)
            width += e.size + 2 * e.margin;
    }
    return {width, height};
}

void TAlignLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The space not yet taken, right and bottom exclusive.
    int left = rect.left(), top = rect.top(), right = rect.left() + rect.width(),
        bottom = rect.top() + rect.height();
    // One pass per alignment, so every top control is placed before any bottom one whatever the
    // order they were added in.
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (const Entry& e : entries_) {
            if (e.align != align)
                continue;
            const int m = e.margin;
            // With 100 pixels across and a margin of 3, across is 94; a negative result is held at
            // 0 so no rectangle gets a negative size.
            const int across = std::max(0, right - left - 2 * m), down = std::max(0, bottom - top - 2 * m);
            QRect place;
            switch (align) {
            case alTop:
                place = QRect(left + m, top + m, across, e.size);
                top += e.size + 2 * m;
                break;
            case alBottom: {
                // Holding y at top + m keeps a bottom control under the top ones: with top 50,
                // bottom 60, no margin and size 20 it lands at 50 rather than 40, and bottom
                // becomes 50.
                const int y = std::max(bottom - m - e.size, top + m);
                place = QRect(left + m, y, across, e.size);
                bottom = y - m;
                break;
            }
            case alLeft:
                place = QRect(left + m, top + m, e.size, down);
                left += e.size + 2 * m;
                break;
            case alRight: {
                const int x = right - m - e.size;
                place = QRect(x, top + m, e.size, down);
                right = x - m;
                break;
            }
            case alClient:
                place = QRect(left + m, top + m, across, down);
                break;
            }
            // The widget itself, not its layout item: an item would stretch it to its own minimum size.
            if (QWidget* w = e.item->widget())
                w->setGeometry(place);
            else
                e.item->setGeometry(place);
        }
    }
}
