#pragma once

#include <QComboBox>
#include <QIcon>

#include "model/Controls.h"

namespace kov {

/// Shows a list of the model in a drop-down list: its entries (each with the icon), its
/// selection and its enabled flag, without emitting signals. The entries are rebuilt only
/// when they or the icon changed.
void ShowComboList(QComboBox* box, const ListControl& list, const QIcon& icon = {});

/// A drop-down list that draws a picture at the left edge of each entry and the entry's
/// text a fixed number of pixels to the right of that edge, closed and open alike (the
/// screen-size lists 30 pixels, the key-layout lists 20).
class IconComboBox : public QComboBox {
  Q_OBJECT

 public:
  IconComboBox(int textOffset, QWidget* parent = nullptr);

  int TextOffset() const { return textOffset_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int textOffset_;
};

}  // namespace kov
