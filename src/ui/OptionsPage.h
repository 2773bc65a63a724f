#pragma once

#include <QWidget>
#include <utility>
#include <vector>

#include "ui/WindowServices.h"

class QCheckBox;

namespace kov {

/// The page "Опции": the group "Автоматизация", what the open detects by itself.
class OptionsPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit OptionsPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

 private:
  WindowServices& services_;
  std::vector<std::pair<QCheckBox*, bool AdaptOptions::*>> boxes_;
};

}  // namespace kov
