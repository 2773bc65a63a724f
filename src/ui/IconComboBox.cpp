#include "ui/IconComboBox.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/WindowServices.h"

namespace kov {
namespace {

/// The icon's own size, shrunk to fit the space before the text and the row's height.
QRect IconRect(const QIcon& icon, const QRect& row, int textOffset) {
  if (icon.isNull()) return {};
  const QSize room(std::max(textOffset - 2, 1), row.height());
  const QSize size = icon.actualSize(room);
  return QRect(row.left(), row.top() + (row.height() - size.height()) / 2, size.width(),
               size.height());
}

/// The open list's entries: icon at the left edge, text at the offset.
class IconEntryDelegate : public QStyledItemDelegate {
 public:
  IconEntryDelegate(int textOffset, QObject* parent)
      : QStyledItemDelegate(parent), textOffset_(textOffset) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QIcon icon = item.icon;
    const QString text = item.text;
    item.icon = QIcon();
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : nullptr;
    if (style == nullptr) return;
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect row = option.rect;
    const bool enabled = (option.state & QStyle::State_Enabled) != 0;
    icon.paint(painter, IconRect(icon, row, textOffset_), Qt::AlignLeft | Qt::AlignVCenter,
               enabled ? QIcon::Normal : QIcon::Disabled);
    const QPalette::ColorRole role =
        (option.state & QStyle::State_Selected) != 0 ? QPalette::HighlightedText : QPalette::Text;
    const QRect textRect = row.adjusted(textOffset_, 0, 0, 0);
    style->drawItemText(
        painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, option.palette, enabled,
        option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()), role);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const int textWidth = option.fontMetrics.horizontalAdvance(index.data().toString());
    size.setWidth(std::max(size.width(), textOffset_ + textWidth + 4));
    return size;
  }

 private:
  int textOffset_;
};

}  // namespace

IconComboBox::IconComboBox(int textOffset, QWidget* parent)
    : QComboBox(parent), textOffset_(textOffset) {
  setItemDelegate(new IconEntryDelegate(textOffset, this));
  // The size hint reserves the room before the text as if it held a wider icon.
  setIconSize(QSize(textOffset - 4, 16));
}

void ShowComboList(QComboBox* box, const ListControl& list, const QIcon& icon) {
  const QSignalBlocker quiet(box);
  bool same = box->count() == static_cast<int>(list.entries.size());
  for (int i = 0; same && i < box->count(); ++i) {
    same = box->itemText(i) == Q(list.entries[static_cast<std::size_t>(i)]) &&
           box->itemIcon(i).cacheKey() == icon.cacheKey();
  }
  if (!same) {
    box->clear();
    for (const std::string& entry : list.entries) box->addItem(icon, Q(entry));
  }
  if (box->currentIndex() != list.selected) box->setCurrentIndex(list.selected);
  box->setEnabled(list.enabled);
}

void IconComboBox::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QIcon icon = option.currentIcon;
  const QString text = option.currentText;
  option.currentIcon = QIcon();
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  icon.paint(&painter, IconRect(icon, field, textOffset_), Qt::AlignLeft | Qt::AlignVCenter,
             isEnabled() ? QIcon::Normal : QIcon::Disabled);
  const QRect textRect = field.adjusted(textOffset_, 0, 0, 0);
  style()->drawItemText(
      &painter, textRect, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(),
      fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()), QPalette::ButtonText);
}

}  // namespace kov
