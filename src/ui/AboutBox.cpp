#include "ui/AboutBox.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Ini.h"
#include "ui/WindowServices.h"

namespace kov {

void ShowAboutBox(QWidget* parent, const Context& context) {
  QDialog box(parent);
  std::string caption = context.Text(8, "Menu");
  if (const std::size_t amp = caption.find('&'); amp != std::string::npos) caption.erase(amp, 1);
  box.setWindowTitle(Q(caption));
  auto* layout = new QVBoxLayout(&box);
  auto* product = new QLabel("KOV", &box);
  QFont big = product->font();
  big.setPointSize(big.pointSize() * 3);
  big.setBold(true);
  product->setFont(big);
  layout->addWidget(product, 0, Qt::AlignHCenter);
  layout->addWidget(new QLabel("Pravel Edition", &box), 0, Qt::AlignHCenter);
  layout->addWidget(new QLabel("1.0.0.3", &box), 0, Qt::AlignHCenter);
  // The description and the other lines are the language file's, read at each showing.
  for (const int key : {52, 14, 80}) {
    auto* line = new QLabel(Q(context.Text(key, "Interfeas")), &box);
    line->setObjectName(QString("text%1").arg(key));
    line->setWordWrap(true);
    layout->addWidget(line);
  }
  const IniFile language = IniFile::Load(context.ProgramDir() + context.LanguageFile());
  auto* info = new QLabel(Q(language.ReadString("info", "2", "2")), &box);
  info->setObjectName("info2");
  layout->addWidget(info);
  auto* ok = new QPushButton(Q(context.Text(53, "Interfeas")), &box);
  ok->setObjectName("ok");
  QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  box.exec();
}

}  // namespace kov
