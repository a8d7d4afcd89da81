/*
 * Concatenates the given style sheets after a default font rule, fills in their scale and colour
 * placeholders, and applies the result to the whole application in one setStyleSheet call.
 */
#include "shell/rapplication.h"

#include "foundation/textfiles.h"
#include "resources/stylesheetplaceholders_p.h"
#include "widgets/rapptheme.h"
#include "widgets/uiscale.h"

#include <QDebug>
#include <QFont>

void RApplication::setMainQss(const QStringList& files)
{
    QString text = QStringLiteral("*{font-family: \"Microsoft YaHei\";}");
    RAppTheme* theme = RAppTheme::instance();
    for (const QString& file : files) {
        qInfo() << "Load qss:" << file;
        // A sheet that cannot be read adds nothing; the others still apply.
        text += ReadFileX(file) + QStringLiteral(" \r\n");
        // The whole text gathered so far is filled again after each file, with the scale and
        // colours current at that moment.
        text = reelkit::fillStyleSheetPlaceholders(
            text, DPIRatio(), theme->primaryColor(), theme->forgroundColor());
    }
    QFont font = QApplication::font();
    font.setStyleStrategy(QFont::PreferAntialias);
    QApplication::setFont(font);
    setStyleSheet(text);
    qInfo() << "setMainQss finished.";
}
