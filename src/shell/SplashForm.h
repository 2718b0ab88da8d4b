#pragma once
// The about form: the splash picture, a few lines about the program, and Close.
// The start-up step shows it as the splash; About QOR shows it again.
#include <QDialog>

class QLabel;
class QPushButton;

namespace qor {

class TSplashForm : public QDialog {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // Shows the picture area only when a picture was copied in.
    void setVisible(bool visible) override;

    QLabel* Image1 = nullptr; // picture area of at least 500 x 300 when it holds a picture
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr; // "Close"
};

} // namespace qor
