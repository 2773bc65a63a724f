#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <memory>

#include "adapt/Images.h"
#include "app/Languages.h"
#include "app/Profiles.h"
#include "app/Settings.h"
#include "catalog/EnableRules.h"
#include "catalog/Picture.h"
#include "platform/Files.h"
#include "ui/AboutBox.h"
#include "ui/DisplayPage.h"
#include "ui/GeneralPage.h"
#include "ui/ImagesPage.h"
#include "ui/KeyboardPage.h"
#include "ui/LanguageWindow.h"
#include "ui/LogView.h"
#include "ui/MainOptionsPage.h"
#include "ui/ManifestPage.h"
#include "ui/OptionsPage.h"
#include "ui/ProfilePage.h"
#include "ui/ResultWindow.h"
#include "ui/SpecialOptionsPage.h"

namespace kov {
namespace {

constexpr int kClientWidth = 713;
constexpr int kClientHeight = 662;
// The window paints at most 20 times a second while an operation holds the thread: often
// enough for moving bars, and painting the whole window costs as much as a small game's
// adaptation.
constexpr qint64 kPumpPauseMs = 50;
constexpr int kMenuKeys = 18;
constexpr const char* kPageNames[] = {"general",  "profile", "main-options",
                                      "display",  "images",  "keyboard",
                                      "manifest", "options", "special-options"};

/// A list icon of the program folder; the bitmap's bottom-left pixel is its transparent
/// colour, as the list icons are drawn transparent.
QIcon ListIcon(const std::string& path) {
  if (!FileExists(path)) return {};
  QImage image = ImageOf(LoadPicture(path));
  if (image.isNull()) return {};
  const QRgb key = image.pixel(0, image.height() - 1);
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == key) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return QIcon(QPixmap::fromImage(image));
}

}  // namespace

MainWindow::MainWindow(WindowModel& model, ErrorReport& report, WindowArguments arguments,
                       QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      model_(model),
      report_(report),
      arguments_(std::move(arguments)),
      services_(model, report) {
  setWindowTitle("KOV Pravel Edition [1.0.0.3]");
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setAutoFillBackground(true);
  menuActions_.assign(kMenuKeys, nullptr);
  BuildMenus();
  BuildPages();
  setAcceptDrops(true);

  // Progress moves the bars at once; other changes are shown together when the window
  // next gets to its events, so that a run of changes paints once.
  modelWatch_ = model_.Subscribe([this](ModelPart) {
    // A bar repaints at once when its value is set, and the values change per class or per
    // group of constants: the bars are set when the window gets to its events (the pump
    // of a long operation, or the end of it), and painted with the rest.
    QueueRefresh();
  });
  model_.progress.SetPumpHook([this] { Pump(); });
  sincePump_.start();

  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  setFixedSize(size());
}

MainWindow::~MainWindow() {
  model_.progress.SetPumpHook({});
  model_.Unsubscribe(modelWatch_);
}

QAction* MainWindow::MenuAction(int key) const {
  return key >= 1 && key <= kMenuKeys ? menuActions_[static_cast<std::size_t>(key - 1)] : nullptr;
}

void MainWindow::BuildMenus() {
  Captions& texts = services_.Texts();
  const auto entry = [&](QMenu* menu, int key, const char* caption,
                         const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(caption);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    menuActions_[static_cast<std::size_t>(key - 1)] = action;
    texts.Add(TextSection::kMenu, key, action);
    return action;
  };
  const auto submenu = [&](QMenu* parentMenu, int key, const char* caption) {
    QMenu* menu =
        parentMenu != nullptr ? parentMenu->addMenu(caption) : menuBar()->addMenu(caption);
    menuActions_[static_cast<std::size_t>(key - 1)] = menu->menuAction();
    texts.Add(TextSection::kMenu, key, menu);
    return menu;
  };
  // The pages are made after the menus: the entries find the page when they are used.
  const auto page = [this] { return static_cast<GeneralPage*>(PageWidget(Page::kGeneral)); };

  QMenu* file = submenu(nullptr, 1, "&Файл");
  connect(entry(file, 2, "&Открыть Jar", QKeySequence("Ctrl+O")), &QAction::triggered, this,
          [this, page] { page()->PickJar(); });
  connect(entry(file, 3, "Адаптировать Jar", QKeySequence("Ctrl+A")), &QAction::triggered, this,
          [this, page] { page()->Adapt(); });
  connect(entry(file, 12, "&Восстановить JAR", QKeySequence("Ctrl+R")), &QAction::triggered, this,
          [this, page] { page()->Restore(); });
  connect(entry(file, 4, "&Выход", QKeySequence("Ctrl+E")), &QAction::triggered, this,
          &QWidget::close);

  QMenu* settings = submenu(nullptr, 5, "&Настройка");
  QAction* autoSave = entry(settings, 6, "&Автосохранение параметров");
  autoSave->setCheckable(true);
  connect(autoSave, &QAction::triggered, this, [this] {
    services_.Edit([this] { ToggleAutoSave(model_); });
    RefreshAll();
  });
  QAction* dragAdapt = entry(settings, 15, "Начать адаптауию после перетаскивания объекта");
  dragAdapt->setCheckable(true);
  connect(dragAdapt, &QAction::triggered, this, [this] {
    ToggleDragAdapt(model_);
    RefreshAll();
  });
  languageMenu_ = submenu(settings, 9, "Язык");

  QMenu* operations = submenu(nullptr, 16, "Операции");
  connect(entry(operations, 17, "Сохранить настройки в профиль"), &QAction::triggered, this,
          &MainWindow::SaveProfileDialog);
  connect(entry(operations, 18, "Загрузить настройки из профиля"), &QAction::triggered, this,
          &MainWindow::LoadProfileDialog);

  QMenu* help = submenu(nullptr, 7, "&Справка");
  connect(entry(help, 13, "Сайт программы"), &QAction::triggered, this,
          [this] { OpenHelp(QString()); });
  connect(entry(help, 14, "On-line мини справка", QKeySequence(Qt::Key_F1)), &QAction::triggered,
          this, [this] { OpenHelp("help"); });
  faq_ = help->addAction("On-Line FAQ");
  connect(faq_, &QAction::triggered, this, [this] { OpenHelp("faq"); });
  connect(entry(help, 8, "О &программе...", QKeySequence(Qt::Key_F2)), &QAction::triggered, this,
          &MainWindow::ShowAbout);
}

void MainWindow::BuildPages() {
  tabs_ = new QTabWidget(this);
  // All tabs in one row at the window's width, in Russian too: the tab captions a point
  // smaller than the rest, as the original's small system font had them.
  QFont tabFont = tabs_->tabBar()->font();
  tabFont.setPointSizeF(tabFont.pointSizeF() - 1);
  tabs_->tabBar()->setFont(tabFont);
  setCentralWidget(tabs_);
  Captions& texts = services_.Texts();
  pages_.assign(static_cast<std::size_t>(Page::kCount), nullptr);
  const auto add = [&](Page which, auto* page, const char* caption, int key) {
    pages_[static_cast<std::size_t>(which)] = page;
    page->setObjectName(kPageNames[static_cast<std::size_t>(which)]);
    views_.push_back(page);
    tabs_->addTab(page, caption);
    page->setWindowTitle(caption);
    if (key > 0) texts.Add(TextSection::kInterfeas, key, tabs_, page);
  };
  add(Page::kGeneral, new GeneralPage(services_, tabs_), "Общее", 27);
  add(Page::kProfile, new ProfilePage(services_, tabs_), "Профиль", 89);
  add(Page::kMainOptions, new MainOptionsPage(services_, tabs_), "Основные опции", 24);
  add(Page::kDisplay, new DisplayPage(services_, tabs_), "Дисплей", 30);
  add(Page::kImages, new ImagesPage(services_, tabs_), "Изображения", 79);
  add(Page::kKeyboard, new KeyboardPage(services_, tabs_), "Клавиатура", 57);
  add(Page::kManifest, new ManifestPage(services_, tabs_), "MANIFEST.MF", 69);
  add(Page::kOptions, new OptionsPage(services_, tabs_), "Опции", 78);
  add(Page::kSpecialOptions, new SpecialOptionsPage(services_, tabs_), "СпецОпции", 0);

  auto* general = static_cast<GeneralPage*>(PageWidget(Page::kGeneral));
  connect(general->Log()->SaveAction(), &QAction::triggered, this, [this] {
    const QString name = QFileDialog::getSaveFileName(this, QString(), QString(),
                                                      "Текстовый файл (*.txt);;Все файлы (*.*)");
    if (name.isEmpty()) return;
    services_.Edit([&] { SaveLogAs(model_.context.GetLog(), S(name)); });
  });
  connect(general->Log()->CopyAction(), &QAction::triggered, this,
          [this] { QApplication::clipboard()->setText(Q(model_.context.GetLog().Text())); });
}

void MainWindow::QueueRefresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] { RefreshAll(); });
}

void MainWindow::RefreshAll() {
  refreshQueued_ = false;
  tabs_->setTabVisible(tabs_->indexOf(PageWidget(Page::kGeneral)), model_.generalPageShown);
  tabs_->setTabVisible(tabs_->indexOf(PageWidget(Page::kProfile)), model_.profilePageShown);
  tabs_->setTabVisible(tabs_->indexOf(PageWidget(Page::kManifest)), model_.manifestPageShown);
  PageWidget(Page::kDisplay)->setEnabled(model_.Enabled(Control::kDisplayPage));
  PageWidget(Page::kKeyboard)->setEnabled(model_.Enabled(Control::kKeyboardPage));
  PageWidget(Page::kManifest)->setEnabled(model_.Enabled(Control::kManifestPage));
  MenuAction(6)->setChecked(model_.autoSave);
  MenuAction(6)->setEnabled(model_.Enabled(Control::kMenuAutoSave));
  MenuAction(15)->setChecked(model_.dragAdapt);
  MenuAction(15)->setEnabled(model_.Enabled(Control::kMenuDragAdapt));
  MenuAction(2)->setEnabled(model_.Enabled(Control::kMenuOpen));
  MenuAction(12)->setEnabled(model_.Enabled(Control::kMenuRestore));
  MenuAction(3)->setEnabled(model_.Enabled(Control::kMenuAdapt));
  for (PageView* view : views_) view->Refresh();
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (started_) return;
  started_ = true;
  StartUp();
}

void MainWindow::StartUp() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
  const std::string& folder = model_.context.ProgramDir();
  services_.layoutIcon = ListIcon(folder + "img/Mobi.bmp");
  services_.sizeIcon = ListIcon(folder + "img/Size.bmp");
  report_.RunAction([this] { FormCreate(model_, arguments_); });
  ApplyTexts();
  BuildLanguageMenu();
  RefreshAll();
  for (int index = 0; index < tabs_->count(); ++index) {
    if (tabs_->isTabVisible(index)) {
      tabs_->setCurrentIndex(index);
      break;
    }
  }
  emit Started();
}

void MainWindow::ApplyTexts() {
  if (!LanguageFileValid(model_.context)) {
    report_.RunAction([this] { RunLanguageWindow(this, model_); });
    // No language was taken (no file at all, or the window closed): the built-in captions
    // stay rather than turning into key numbers.
    if (!LanguageFileValid(model_.context)) return;
  }
  services_.Texts().Apply(model_.context);
}

void MainWindow::BuildLanguageMenu() {
  languageMenu_->clear();
  const std::vector<LanguageMenuEntry> entries = kov::LanguageMenu(model_.context);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    QAction* action = languageMenu_->addAction(Q(entries[i].caption));
    action->setCheckable(true);
    action->setChecked(entries[i].ticked);
    const int entry = static_cast<int>(i);
    connect(action, &QAction::triggered, this,
            [this, action, entry] { ChooseLanguage(entry, action->text()); });
  }
}

void MainWindow::ChooseLanguage(int entry, const QString& caption) {
  LanguageMenuClick click;
  report_.RunAction([&] { click = ClickLanguageMenu(model_, entry, S(caption)); });
  if (click.ticked >= 0) {
    services_.Texts().Apply(model_.context);
    const QList<QAction*> actions = languageMenu_->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) actions[i]->setChecked(i == click.ticked);
  } else {
    // The entry's own check mark toggled on the click: the menu shows the file in use.
    const QList<QAction*> actions = languageMenu_->actions();
    if (entry < actions.size()) actions[entry]->setChecked(!actions[entry]->isChecked());
  }
  if (click.incompatible) model_.context.GetNotifier().MessageBox(kIncompatibleLanguage);
}

void MainWindow::OpenHelp(const QString& anchor) {
  QUrl page = QUrl::fromLocalFile(Q(model_.context.ProgramDir() + "help/index.html"));
  if (!anchor.isEmpty()) page.setFragment(anchor);
  QDesktopServices::openUrl(page);
}

void MainWindow::ShowAbout() { ShowAboutBox(this, model_.context); }

void MainWindow::SaveProfileDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, QString(), Q(model_.context.ProgramDir() + "profile/"), "Profile File (*.jap)", nullptr,
      QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  services_.Edit([&] { SaveProfileAs(model_, S(path)); });
  RefreshAll();
}

void MainWindow::LoadProfileDialog() {
  const QString path = QFileDialog::getOpenFileName(
      this, QString(), Q(model_.context.ProgramDir() + "profile/"), "Profile File (*.jap)");
  if (path.isEmpty()) return;
  services_.Edit([&] { LoadProfileFromMenu(model_, S(path)); });
  RefreshAll();
}

void MainWindow::SavePages(const QString& folder) {
  for (int index = 0; index < tabs_->count(); ++index) {
    if (!tabs_->isTabVisible(index)) continue;
    tabs_->setCurrentIndex(index);
    QCoreApplication::processEvents();
    const QString name = QString("%1-%2.png").arg(index).arg(tabs_->widget(index)->objectName());
    grab().save(folder + "/" + name);
  }
}

void MainWindow::Pump() {
  if (sincePump_.elapsed() < kPumpPauseMs) return;
  static_cast<GeneralPage*>(PageWidget(Page::kGeneral))->RefreshProgress();
  QCoreApplication::processEvents();
  sincePump_.restart();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (services_.Busy()) {
    event->ignore();
    return;
  }
  report_.RunAction([this] { FormDestroy(model_); });
  event->accept();
  emit Closed();
}

void MainWindow::DropFiles(const std::vector<std::string>& names) {
  services_.Long([&] { services_.Actions().Drop(names); });
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> names;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) names.push_back(S(url.toLocalFile()));
  }
  event->acceptProposedAction();
  DropFiles(names);
}

void ShowUsageBox(int& argc, char** argv, std::string_view usage) {
  std::unique_ptr<QApplication> owned;
  if (QApplication::instance() == nullptr) owned = std::make_unique<QApplication>(argc, argv);
  QMessageBox box(QMessageBox::Information, "KOV PV", Q(usage), QMessageBox::Ok);
  box.exec();
}

int RunMainWindow(int& argc, char** argv, Context& context, const CommandLine& commandLine) {
  std::unique_ptr<QApplication> owned;
  if (QApplication::instance() == nullptr) owned = std::make_unique<QApplication>(argc, argv);
  QApplication::setApplicationName("KOV PV");
  QGuiApplication::setQuitOnLastWindowClosed(false);
  ResultWindow results;
  Notifier& notifier = context.GetNotifier();
  context.SetNotifier(results);
  int status = 0;
  {
    WindowModel model(context);
    model.profileEditMode = commandLine.mode == RunMode::kProfileEditing;
    ErrorReport report(context, ReportFace::kMainWindow);
    MainWindow window(model, report, commandLine.window);
    // The result window may still show a message: the program ends with the main window.
    QObject::connect(&window, &MainWindow::Closed, qApp, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // For the screenshots of the documentation and the start-up benchmark: every page is
    // saved as a picture, or the window closes once it has painted.
    const QString shots = qEnvironmentVariable("KOV_SCREENSHOTS");
    const bool quitAfterPaint = qEnvironmentVariableIsSet("KOV_QUIT_AFTER_PAINT");
    if (!shots.isEmpty() || quitAfterPaint) {
      QObject::connect(&window, &MainWindow::Started, &window, [&window, shots] {
        QTimer::singleShot(0, &window, [&window, shots] {
          if (!shots.isEmpty()) {
            // The pictures show a game's data: a JAR named on the command line is opened,
            // and its first picture shown for resizing.
            WindowModel& model = window.Services().Model();
            if (!model.jarPath.empty()) {
              window.Services().Long([&window] { window.Services().Actions().Open(); });
            }
            if (!model.images.entries.empty()) {
              window.Services().Edit([&model] {
                SetImageReSize(model, true);
                ChooseImage(model, 0);
              });
            }
            window.SavePages(shots);
          }
          window.close();
        });
      });
    }
    window.show();
    status = QApplication::exec();
  }
  context.SetNotifier(notifier);
  return status;
}

}  // namespace kov
