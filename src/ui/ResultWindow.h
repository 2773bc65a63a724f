#pragma once

#include <QDialog>
#include <string>

#include "platform/Notifier.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kov {

/// `ResultWindow`: the small always-on-top window of results and questions. Its result face
/// shows a message without waiting (`ShowMes`); its input face asks for one line, modally
/// (`ShowWriteMes`). One window is made at start and reused.
class ResultWindow : public QDialog, public Notifier {
  Q_OBJECT

 public:
  explicit ResultWindow(QWidget* parent = nullptr);

  void MessageBox(const std::string& text) override;
  void ShowMes(const std::string& message) override;
  std::string ShowWriteMes(const std::string& prompt, const std::string& initial) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& initial) override;

  QLabel* ResultLabel() const { return result_; }
  QLabel* PromptLabel() const { return prompt_; }
  QLineEdit* Field() const { return field_; }
  QPushButton* OkButton() const { return ok_; }

 private:
  /// Shows one face and places the controls for its text.
  void ShowFace(bool input);

  QLabel* resultIcon_;
  QLabel* inputIcon_;
  QLabel* result_;
  QLabel* prompt_;
  QLineEdit* field_;
  QPushButton* ok_;
};

}  // namespace kov
