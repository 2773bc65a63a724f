#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ui/WindowServices.h"

class QAction;
class QPushButton;
class QTableWidget;

namespace kov {

/// A two-column table of key=value rows, "Параметр" and "Значение", as the manifest page
/// and the special options page show them.
QTableWidget* KeyValueTable(const char* name, QWidget* parent);

/// Shows the rows in the table, each split at its first "="; cells that already show their
/// text are left alone, so an edit in progress and the current cell stay.
void ShowTableRows(QTableWidget* table, const std::vector<std::string>& rows);

/// The page "MANIFEST.MF": `ManifestTable` with its pop-up menu "Добавить ключ" and
/// "Удалить ключ", and "Сохранить". Each showing of the page decides whether "Сохранить" is
/// enabled.
class ManifestPage : public QWidget, public PageView {
  Q_OBJECT

 public:
  explicit ManifestPage(WindowServices& services, QWidget* parent = nullptr);

  void Refresh() override;

  QTableWidget* Table() const { return table_; }
  QAction* AddKeyAction() const { return addKey_; }
  QAction* DeleteKeyAction() const { return deleteKey_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  WindowServices& services_;
  QTableWidget* table_;
  QAction* addKey_;
  QAction* deleteKey_;
  QPushButton* save_;
};

}  // namespace kov
