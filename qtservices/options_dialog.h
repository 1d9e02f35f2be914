#pragma once

#include "core/font_choice.h"

#include <QDialog>
#include <functional>
#include <map>
#include <string>

class QGridLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What the options dialogs (GENOPTIONS, TARNOPTIONS) share: a tab size field, the Font...
// button with the font the dialog keeps (in a hidden field, shown beside the button),
// radio buttons with their ids, and OK (which refuses an unacceptable tab size with
// message 138 and stays), Cancel and Help.
namespace tarn {

inline constexpr int optionsHelpButton = 998;

class OptionsDialog : public QDialog {
public:
    OptionsDialog(QWidget* owner, const char* caption, int tabSizeId, int fontId);

    QLineEdit* tabSizeField(const char* label, QGridLayout* grid, int row);
    void addLabelled(QGridLayout* grid, int row, const char* label, QWidget* control);
    QPushButton* fontButton(int id, QGridLayout* grid, int row);
    QRadioButton* radio(QLayout* layout, const char* text, int id);
    void addButtons();
    // OK: an unacceptable tab size is refused with its message and the dialog stays.
    void accept() override;
    QVBoxLayout* layout() const { return layout_; }

private:
    int tabSizeId_;
    QVBoxLayout* layout_;
    QLineEdit* font_;
    QLabel* fontShown_;
};

// Runs an options dialog through the dialog service until it ends. An answer that ends
// with the Font... button's id opens the font picker and brings the dialog back with the
// choice, Help (998) opens the help context and brings it back; OK hands the fields to
// store, which refuses unacceptable ones after its message (the dialog comes back with
// what was entered). True when store took an OK's fields.
bool runOptionsDialog(const char* resource, const char* caption, int fontButton, int fontField,
                      int helpContext, std::map<int, std::string> fields,
                      const FontChoice& defaultFont, const std::function<void(int)>& help,
                      const std::function<bool(const std::map<int, std::string>&)>& store);

} // namespace tarn
