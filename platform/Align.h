#pragma once
// Controls placed the way the class library aligns them: against a side of their container, or filling what
// the others leave.

#include <QLayout>
#include <vector>

enum TAlign { alTop, alBottom, alLeft, alRight, alClient };

/// Places the controls of one container by their alignment: first those against the top, then the bottom,
/// the left, the right, and last those that fill the rest, each kind in the order added. A control keeps its
/// height against the top or the bottom and its width against the left or the right; with margins it stays 3
/// pixels clear of its neighbours on each side. The container's contents rectangle is the space aligned in.
///
/// The container has no minimum size: too small, it cuts its controls off. A control against the bottom then
/// stays under those against the top (the space between them shrinks to nothing, never below), and controls
/// against the left and the right keep their ends.
class TAlignLayout final : public QLayout {
  public:
    static constexpr int Margin = 3;

    explicit TAlignLayout(QWidget* container);
    ~TAlignLayout() override;
    /// size: the control's height against the top or the bottom, its width against the left or the right.
    void Add(QWidget* control, TAlign align, int size = 0, bool margins = false);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return int(entries_.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override { return {0, 0}; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    void setGeometry(const QRect& rect) override;

  private:
    struct Entry {
        QLayoutItem* item;
        TAlign align;
        int size;
        int margin;
    };
    std::vector<Entry> entries_;
};
