#include "ui/DisplayPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "catalog/EnableRules.h"
#include "ui/IconComboBox.h"
#include "ui/NumberBox.h"

namespace kov {
namespace {

constexpr int kSizeTextOffset = 30;

QGroupBox* Group(const char* title, const char* name, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(name);
  return group;
}

}  // namespace

DisplayPage::DisplayPage(WindowServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  WindowModel& model = services_.Model();
  Captions& texts = services_.Texts();

  targetGroup_ = Group("Общие настройки", "targetSizeGroup", this);
  targetCaption_ = new QLabel("Размер дисплея вашего телефона:", targetGroup_);
  targetCaption_->setObjectName("targetSizeCaption");
  targetSizes_ = new IconComboBox(kSizeTextOffset, targetGroup_);
  targetSizes_->setObjectName("FromSize");
  setFull_ = OptionBox("SetFullScreen = True", "SetFull", 33, &AdaptOptions::SetFull);
  reSizeScreen_ =
      RuleBox("Изменять размер экрана в коде программы", "ReSizeScreen", 35, &SetReSizeScreen);
  auto* targetLayout = new QVBoxLayout(targetGroup_);
  targetLayout->addWidget(targetCaption_);
  targetLayout->addWidget(targetSizes_, 0, Qt::AlignLeft);
  targetLayout->addWidget(setFull_);
  targetLayout->addWidget(reSizeScreen_);

  sourceGroup_ = Group("", "sourceSizeGroup", this);
  sourceCaption_ = new QLabel("Размер дисплея приложения", sourceGroup_);
  sourceCaption_->setObjectName("sourceSizeCaption");
  sourceSizes_ = new IconComboBox(kSizeTextOffset, sourceGroup_);
  sourceSizes_->setObjectName("ToSize");
  dWid_ = OptionBox("отклонение по высоте:", "dWid", 37, &AdaptOptions::dWid);
  wid_ = new NumberBox(
      [this](const QString& text) {
        WindowModel& m = services_.Model();
        m.options.Wid = S(text);
        m.Changed(ModelPart::kOptions);
      },
      sourceGroup_);
  wid_->setObjectName("Wid");
  auto* deviation = new QHBoxLayout;
  deviation->addWidget(dWid_);
  deviation->addWidget(wid_);
  deviation->addStretch(1);
  auto* sourceLayout = new QVBoxLayout(sourceGroup_);
  sourceLayout->addWidget(sourceCaption_);
  sourceLayout->addWidget(sourceSizes_, 0, Qt::AlignLeft);
  sourceLayout->addLayout(deviation);

  noAdaptDisp_ = RuleBox("Не адаптировать экран", "NoAdaptDisp", 84, &SetNoAdaptDisp);

  QGroupBox* algorithm = Group("Алгоритм замены", "algorithmGroup", this);
  masks_ = new QRadioButton("По маскам", algorithm);
  masks_->setObjectName("AsmMasks");
  asm_ = new QRadioButton("Деассемблированием class файлов", algorithm);
  asm_->setObjectName("Asm");
  context_ = new QRadioButton("По контексту значений", algorithm);
  context_->setObjectName("Context");
  fullAsm_ = RuleBox("Полное диассемблировать процедуры", "FullAsm", 74, &SetFullAsm);
  auto* algorithmLayout = new QVBoxLayout(algorithm);
  algorithmLayout->addWidget(masks_);
  algorithmLayout->addWidget(asm_);
  algorithmLayout->addWidget(fullAsm_);
  algorithmLayout->addWidget(context_);

  QGroupBox* maskGroup = Group("Изменять по маске", "maskGroup", this);
  replAll_ = RuleBox("Изменять значения визде", "ReplAll", 38, &SetReplAll);
  caseGroup_ = Group("В случаях:", "caseGroup", maskGroup);
  auto* caseLayout = new QVBoxLayout(caseGroup_);
  const struct {
    const char* caption;
    const char* name;
    int key;
    bool AdaptOptions::*field;
    Control control;
  } cases[] = {
      {"присваивания", "Asing", 41, &AdaptOptions::Asing, Control::kCaseAssign},
      {"return", "Return", 46, &AdaptOptions::Return, Control::kCaseReturn},
      {"параметры вызова функции", "Param", 47, &AdaptOptions::Param, Control::kCaseParam},
      {"условия if и for", "if", 40, &AdaptOptions::If, Control::kCaseIf},
      {"Кординаты ", "Kord", 48, &AdaptOptions::Kord, Control::kCaseKord},
  };
  for (const auto& c : cases) {
    QCheckBox* box = OptionBox(c.caption, c.name, c.key, c.field);
    box->setParent(caseGroup_);
    caseLayout->addWidget(box);
    cases_.push_back({box, c.field, c.control});
  }
  auto* maskLayout = new QVBoxLayout(maskGroup);
  maskLayout->addWidget(replAll_);
  maskLayout->addWidget(caseGroup_);

  auto* left = new QVBoxLayout;
  left->addWidget(targetGroup_);
  left->addWidget(sourceGroup_);
  left->addWidget(noAdaptDisp_);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(algorithm);
  right->addWidget(maskGroup);
  right->addStretch(1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right, 1);

  texts.Add(TextSection::kInterfeas, 31, targetGroup_);
  texts.Add(TextSection::kInterfeas, 32, targetCaption_);
  texts.Add(TextSection::kInterfeas, 36, sourceCaption_);
  texts.Add(TextSection::kInterfeas, 39, caseGroup_);
  texts.Add(TextSection::kInterfeas, 70, algorithm);
  texts.Add(TextSection::kInterfeas, 71, maskGroup);
  texts.Add(TextSection::kInterfeas, 72, masks_);
  texts.Add(TextSection::kInterfeas, 73, asm_);
  texts.Add(TextSection::kInterfeas, 90, context_);

  connect(targetSizes_, &QComboBox::activated, this, [&model](int index) {
    model.targetSizes.SelectIndex(index);
    model.Changed(ModelPart::kLists);
  });
  connect(sourceSizes_, &QComboBox::activated, this, [&model](int index) {
    model.sourceSizes.SelectIndex(index);
    model.Changed(ModelPart::kLists);
  });
  connect(masks_, &QRadioButton::clicked, this, [this] {
    services_.Edit([this] { ChooseAlgorithm(services_.Model(), Algorithm::kMasks); });
  });
  connect(asm_, &QRadioButton::clicked, this, [this] {
    services_.Edit([this] { ChooseAlgorithm(services_.Model(), Algorithm::kAsm); });
  });
  connect(context_, &QRadioButton::clicked, this, [this] {
    services_.Edit([this] { ChooseAlgorithm(services_.Model(), Algorithm::kContext); });
  });
}

QCheckBox* DisplayPage::OptionBox(const char* caption, const char* name, int key,
                                  bool AdaptOptions::*field) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(name);
  services_.Texts().Add(TextSection::kInterfeas, key, box);
  connect(box, &QCheckBox::clicked, this, [this, field](bool on) {
    WindowModel& model = services_.Model();
    model.options.*field = on;
    model.Changed(ModelPart::kOptions);
  });
  return box;
}

QCheckBox* DisplayPage::RuleBox(const char* caption, const char* name, int key,
                                void (*operation)(WindowModel&, bool)) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(name);
  services_.Texts().Add(TextSection::kInterfeas, key, box);
  connect(box, &QCheckBox::clicked, this, [this, operation](bool on) {
    services_.Edit([this, operation, on] { operation(services_.Model(), on); });
  });
  return box;
}

void DisplayPage::ShowBox(QCheckBox* box, bool checked, Control control) {
  if (box->isChecked() != checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
  }
  box->setEnabled(services_.Model().Enabled(control));
}

void DisplayPage::Refresh() {
  const WindowModel& model = services_.Model();
  const AdaptOptions& o = model.options;
  targetGroup_->setEnabled(model.Enabled(Control::kTargetSizeGroup));
  targetCaption_->setEnabled(model.Enabled(Control::kTargetSizeCaption));
  ShowComboList(targetSizes_, model.targetSizes, services_.sizeIcon);
  ShowBox(setFull_, o.SetFull, Control::kSetFull);
  ShowBox(reSizeScreen_, o.ReSizeScreen, Control::kReSizeScreen);

  sourceGroup_->setEnabled(model.Enabled(Control::kSourceSizeGroup));
  sourceCaption_->setEnabled(model.Enabled(Control::kSourceSizeCaption));
  ShowComboList(sourceSizes_, model.sourceSizes, services_.sizeIcon);
  ShowBox(dWid_, o.dWid, Control::kDWid);
  wid_->ShowText(Q(o.Wid));
  wid_->setEnabled(model.Enabled(Control::kWid));

  {
    const QSignalBlocker quietMasks(masks_);
    const QSignalBlocker quietAsm(asm_);
    const QSignalBlocker quietContext(context_);
    (o.Context ? context_ : o.Asm ? asm_ : masks_)->setChecked(true);
  }
  masks_->setEnabled(model.Enabled(Control::kAlgorithmMasks));
  asm_->setEnabled(model.Enabled(Control::kAlgorithmAsm));
  context_->setEnabled(model.Enabled(Control::kAlgorithmContext));
  ShowBox(fullAsm_, o.FullAsm, Control::kFullAsm);
  ShowBox(replAll_, o.ReplAll, Control::kReplAll);
  caseGroup_->setEnabled(model.Enabled(Control::kCaseGroup));
  for (const CaseBox& c : cases_) ShowBox(c.box, o.*c.field, c.control);
  ShowBox(noAdaptDisp_, o.NoAdaptDisp, Control::kNoAdaptDisp);
}

}  // namespace kov
