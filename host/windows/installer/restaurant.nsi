; The installer of the Windows bundle, in Spanish: for the current user only (no administrator),
; a welcome page, the folder, a finish page that can start the program, a Start-menu entry, and
; an uninstaller that removes exactly the files it installed. The user's preferences live in
; the application-data folder, which neither touches.
; Neither writes or removes a file while the program runs from the folder: the wizard says so and
; offers to close it, silently it is closed as its close button does, and a program that does
; not close ends the run with a non-zero exit code and the files as they were. A file that
; cannot be written ends the install as a failure, and the system's list of programs is written
; only once every file is in place.
;   makensis -DBUNDLE=<bundle> -DVERSION=2.0.63 -DFILES=<files.nsh> -DICON=<app_icon.ico>
;            -DPICTURE=<welcome.bmp> -DCLOSER=<close_program.exe> -DOUTFILE=<setup.exe> restaurant.nsi
; Exit codes: 0 done, 1 cancelled by the user, 2 a file could not be written or removed, 3 the
; program did not close.
; A 64-bit installer for the 64-bit program (and for systems, or wine, without 32-bit support).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "nsDialogs.nsh"
!include "WinMessages.nsh"
!include "${FILES}"

!define APP_NAME "Zorp Raduvere Comercios"
!define PROGRAM "restaurant.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZorpRaduvereComercios"
; How long the program may take to close: its engine stops and it lets go of its files.
!define CLOSE_TIMEOUT_MS 30000
!define CLOSE_TICK_MS 500

Name "${APP_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP_NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; The program's own name where NSIS would put its own.
BrandingText "${APP_NAME} ${VERSION}"
; A file that cannot be written is never skipped: retry or stop.
AllowSkipFiles off

; The program's own icon and picture, for the installer and the uninstaller alike.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${PICTURE}"
!define MUI_ABORTWARNING
; The Spanish titles take three lines.
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_FINISHPAGE_TITLE_3LINES
!define MUI_WELCOMEPAGE_TEXT "Este asistente instalará $(^NameDA) en su computadora.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_TEXT "Abrir $(^NameDA) ahora"

!insertmacro MUI_PAGE_WELCOME
Page custom RunningPage RunningPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "La instalación no se completó"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "No se instaló esta versión de $(^NameDA); el motivo aparece abajo."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
UninstPage custom un.RunningPage un.RunningPageLeave
!insertmacro MUI_UNPAGE_CONFIRM
!undef MUI_INSTFILESPAGE_ABORTHEADER_TEXT
!undef MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT
!define MUI_INSTFILESPAGE_ABORTHEADER_TEXT "La desinstalación no se completó"
!define MUI_INSTFILESPAGE_ABORTHEADER_SUBTEXT "$(^NameDA) sigue instalado; el motivo aparece abajo."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

; What NSIS says of a file it cannot write, said plainly.
LangString ^FileError_NoIgnore ${LANG_SPANISH} "No se pudo escribir el archivo:$\r$\n$\r$\n$\t$\"$0$\"$\r$\n$\r$\nPuede que otro programa lo esté usando. Pulse Reintentar para intentarlo de nuevo, o Cancelar para dejar la instalación sin completar."

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "${APP_NAME}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalación de ${APP_NAME}"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "Zorp Raduvere"

Var RunningStatus
Var CloseButton
Var CloseTicks

; The program running from the folder, for the installer (UN empty) and the uninstaller ("un.").
!macro RUNNING_PROGRAM UN
; $0: 1 while the program runs from $INSTDIR for this user, else 0.
Function ${UN}ProgramRunning
  InitPluginsDir
  ${IfNot} ${FileExists} "$PLUGINSDIR\close_program.exe"
    File "/oname=$PLUGINSDIR\close_program.exe" "${CLOSER}"
  ${EndIf}
  ClearErrors
  ExecWait '"$PLUGINSDIR\close_program.exe" find "$INSTDIR\${PROGRAM}"' $0
  ; The helper did not run: the files' own errors still stop the install.
  ${If} ${Errors}
    StrCpy $0 0
  ${EndIf}
FunctionEnd

; Asks the program to close as its close button does and waits at most $1 ms.
; $0: 0 once it is gone, else 1.
Function ${UN}CloseProgram
  Call ${UN}ProgramRunning
  ${If} $0 == 1
    ClearErrors
    ExecWait '"$PLUGINSDIR\close_program.exe" close "$INSTDIR\${PROGRAM}" $1' $0
    ${If} ${Errors}
      StrCpy $0 1
    ${EndIf}
  ${EndIf}
FunctionEnd

; Shown only while the program runs: it has to close before anything is written.
Function ${UN}RunningPage
  Call ${UN}ProgramRunning
  ${If} $0 == 0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(^NameDA) está abierto" "Hay que cerrarlo antes de continuar."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 52u "$(^NameDA) está abierto en esta computadora y hay que cerrarlo para continuar.$\r$\n$\r$\nPulse $\"Cerrarlo por mí$\" y se cerrará como con su botón de cerrar, o ciérrelo usted y pulse $\"Reintentar$\"."
  Pop $0
  ${NSD_CreateButton} 0 60u 45% 16u "&Cerrarlo por mí"
  Pop $CloseButton
  ${NSD_OnClick} $CloseButton ${UN}CloseForMe
  ${NSD_CreateLabel} 0 86u 100% 40u ""
  Pop $RunningStatus
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:&Reintentar"
  nsDialogs::Show
FunctionEnd

Function ${UN}CloseForMe
  Pop $0
  EnableWindow $CloseButton 0
  ${NSD_SetText} $RunningStatus "Cerrando $(^NameDA)…"
  StrCpy $CloseTicks 0
  ; Asked again at every tick, so the wizard stays responsive while the program closes.
  ${NSD_CreateTimer} ${UN}CloseTick ${CLOSE_TICK_MS}
FunctionEnd

Function ${UN}CloseTick
  StrCpy $1 0
  Call ${UN}CloseProgram
  ${If} $0 == 0
    ${NSD_KillTimer} ${UN}CloseTick
    ; On to the next page, as "Reintentar" goes now.
    SendMessage $HWNDPARENT ${WM_COMMAND} 1 0
    Return
  ${EndIf}
  IntOp $CloseTicks $CloseTicks + ${CLOSE_TICK_MS}
  ${If} $CloseTicks >= ${CLOSE_TIMEOUT_MS}
    ${NSD_KillTimer} ${UN}CloseTick
    EnableWindow $CloseButton 1
    ${NSD_SetText} $RunningStatus "$(^NameDA) no se cerró. Ciérrelo usted y pulse $\"Reintentar$\"."
  ${EndIf}
FunctionEnd

Function ${UN}RunningPageLeave
  Call ${UN}ProgramRunning
  ${If} $0 == 1
    ${NSD_SetText} $RunningStatus "$(^NameDA) sigue abierto. Ciérrelo y pulse $\"Reintentar$\", o pulse $\"Cerrarlo por mí$\"."
    Abort
  ${EndIf}
  ${NSD_KillTimer} ${UN}CloseTick
FunctionEnd

; In the section, right before the first file: the program may have been opened since its page.
; Silently it is closed; a program that does not close ends the run with exit code 3.
Function ${UN}EnsureClosed
  ${Do}
    Call ${UN}ProgramRunning
    ${If} $0 == 0
      Return
    ${EndIf}
    ${If} ${Silent}
      StrCpy $1 ${CLOSE_TIMEOUT_MS}
      Call ${UN}CloseProgram
      ${If} $0 == 0
        Return
      ${EndIf}
      SetErrorLevel 3
      Quit
    ${EndIf}
    MessageBox MB_YESNOCANCEL|MB_ICONEXCLAMATION "$(^NameDA) está abierto y hay que cerrarlo para continuar.$\r$\n$\r$\nSí: cerrarlo ahora, como con su botón de cerrar.$\r$\nNo: lo cierro yo; volver a intentarlo.$\r$\nCancelar: dejarlo todo como está." IDYES close IDNO again
    SetDetailsView show
    DetailPrint "$(^NameDA) seguía abierto: no se cambió ningún archivo."
    SetErrorLevel 1
    Abort
  close:
    StrCpy $1 ${CLOSE_TIMEOUT_MS}
    Call ${UN}CloseProgram
    ${If} $0 != 0
      MessageBox MB_OK|MB_ICONEXCLAMATION "$(^NameDA) no se cerró. Ciérrelo usted y vuelva a intentarlo."
    ${EndIf}
  again:
  ${Loop}
FunctionEnd
!macroend
!insertmacro RUNNING_PROGRAM ""
!insertmacro RUNNING_PROGRAM "un."

Section "Install"
  SetShellVarContext current
  Call EnsureClosed
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateDirectory "$SMPROGRAMS\${APP_NAME}"
  CreateShortCut "$SMPROGRAMS\${APP_NAME}\${APP_NAME}.lnk" "$INSTDIR\${PROGRAM}"
  ; Every file is in place: only now does the list of programs name this version.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP_NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Zorp Raduvere"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KB, as the system's list of programs shows it: what this folder now holds.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.EnsureClosed
  ClearErrors
  !insertmacro UninstallFiles
  ; A file that stays (the system refused it) keeps the program in the list of programs.
  ${If} ${Errors}
    SetDetailsView show
    DetailPrint "No se pudieron quitar todos los archivos de $INSTDIR."
    MessageBox MB_OK|MB_ICONSTOP "No se pudieron quitar todos los archivos de $(^NameDA) de$\r$\n$INSTDIR.$\r$\n$\r$\nCierre lo que los esté usando y vuelva a desinstalar." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\${APP_NAME}\${APP_NAME}.lnk"
  RMDir "$SMPROGRAMS\${APP_NAME}"
  ; Folders go only when empty: anything that is not ours stays.
  !insertmacro UninstallFolders
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
