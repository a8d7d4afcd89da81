# The shell's dialog classes and the global hot key are part of the
# library's interface, and the hot keys' platform backends are not: nm must
# list the classes among the library's dynamic symbols and none of the
# backends' names.
#   cmake -DLIBRARY=.../libreelkit.so -P dialog-exports.cmake

execute_process(COMMAND nm -D --defined-only -C ${LIBRARY}
    RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed (${rc}): ${err}")
endif()

set(expected
    "QHotkey::QHotkey(QKeySequence const&, bool, QObject*)"
    "QHotkey::resetShortcut()"
    "QHotkey::activated()"
    "RTitleBar::RTitleBar(QWidget*, QWidget*)"
    "RBaseDialog::RBaseDialog(QWidget*)"
    "RMessageBox::ShowMessageBoxQuesion("
    "RProgressDlg::RProgressDlg(QWidget*)"
    "RRenameDlg::RRenameDlg(QString const&, QWidget*)"
    "RBalloonTip::showBalloon(")
foreach(symbol IN LISTS expected)
    string(FIND "${symbols}" "${symbol}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "not exported: ${symbol}")
    endif()
endforeach()

set(hidden reelkit::platform:: X11Hotkeys chordToX11 registerGlobalHotkey
    unregisterGlobalHotkey setWindowCornerPreference placeBalloon balloonSide)
foreach(name IN LISTS hidden)
    string(FIND "${symbols}" "${name}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "a backend symbol is exported: ${name}")
    endif()
endforeach()
list(LENGTH expected count)
message(STATUS "${count} interface symbols exported, no backend symbol")
