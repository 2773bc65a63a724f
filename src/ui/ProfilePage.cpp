#include "ui/ProfilePage.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/Profiles.h"

namespace kov {

ProfilePage::ProfilePage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  Captions& texts = services_.Texts();
  auto* caption = new QLabel("Имя профиля", this);
  name_ = new QLineEdit(this);
  name_->setObjectName("profileName");
  name_->installEventFilter(this);
  caption->setBuddy(name_);
  names_ = new QListWidget(this);
  names_->setObjectName("profileList");
  save_ = new QPushButton("Сохранить", this);
  save_->setObjectName("profileSave");
  auto* saveAs = new QPushButton("Сохранить как", this);
  saveAs->setObjectName("profileSaveAs");
  auto* exit = new QPushButton("Выход", this);
  exit->setObjectName("profileExit");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save_);
  buttons->addWidget(saveAs);
  buttons->addStretch(1);
  buttons->addWidget(exit);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(name_);
  layout->addWidget(names_, 1);
  layout->addLayout(buttons);

  texts.Add(TextSection::kInterfeas, 88, caption);
  texts.Add(TextSection::kInterfeas, 18, save_);
  texts.Add(TextSection::kInterfeas, 87, saveAs);
  texts.Add(TextSection::kInterfeas, 26, exit);

  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    services_.Edit([&] { SetProfileName(services_.Model(), S(text)); });
  });
  connect(names_, &QListWidget::currentRowChanged, this, &ProfilePage::ChooseName);
  connect(names_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ChooseName(names_->row(item)); });
  connect(save_, &QPushButton::clicked, this,
          [this] { services_.Edit([this] { SaveNamedProfile(services_.Model()); }); });
  connect(saveAs, &QPushButton::clicked, this, [this] {
    SaveAs(QFileDialog::getSaveFileName(
        this, QString(), Q(services_.Model().context.ProgramDir() + "profile/"),
        "Profile File (*.jap)", nullptr, QFileDialog::DontConfirmOverwrite));
  });
  connect(exit, &QPushButton::clicked, this, [this] { window()->close(); });
}

void ProfilePage::SaveAs(const QString& path) {
  if (path.isEmpty()) return;
  services_.Edit([&] { SaveProfileAs(services_.Model(), S(path)); });
}

void ProfilePage::ChooseName(int row) {
  const ListControl& list = services_.Model().profileNames;
  if (row < 0 || row >= static_cast<int>(list.entries.size())) return;
  const std::string name = list.entries[static_cast<std::size_t>(row)];
  services_.Edit([&] { SetProfileName(services_.Model(), name); });
}

bool ProfilePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!typed.isEmpty() && !ProfileNameAccepts(S(typed))) return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ProfilePage::Refresh() {
  const WindowModel& model = services_.Model();
  if (name_->text() != Q(model.profileName)) {
    const QSignalBlocker quiet(name_);
    name_->setText(Q(model.profileName));
  }
  const QSignalBlocker quiet(names_);
  QStringList entries;
  for (const std::string& entry : model.profileNames.entries) entries << Q(entry);
  QStringList shown;
  for (int row = 0; row < names_->count(); ++row) shown << names_->item(row)->text();
  if (shown != entries) {
    names_->clear();
    names_->addItems(entries);
  }
  // The list marks the entry the field names, if any.
  const int row = static_cast<int>(entries.indexOf(Q(model.profileName)));
  names_->setCurrentRow(row);
  if (row < 0) names_->clearSelection();
  save_->setEnabled(model.Enabled(Control::kProfileSave));
}

}  // namespace kov
