; Installs Тримбол for the current user (no administrator needed): the program, the table
; and chart programs, the README (plain text) and the licence, a Start-menu shortcut and an uninstaller. /S installs
; and uninstalls without a question. It speaks the system's language where it has it (its texts
; are in installer_texts.nsh, from the program's table of texts), English elsewhere. Neither
; writes nor removes a file while the installed program runs: that would leave a mixed install;
; they ask for it to be closed, and /S ends with status 2 having changed nothing. The 64-bit
; installer refuses a 32-bit Windows, naming the installer for it (status 2 under /S).
;   makensis -DARCH=x86_64|i686 -DVERSION=1.0 -DSOURCE=folder -DOUTPUT=setup.exe installer.nsi
Unicode true
!ifndef ARCH | VERSION | SOURCE | OUTPUT
  !error "define ARCH, VERSION, SOURCE and OUTPUT"
!endif
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trimbol"
!define PUBLISHER "The Trimbol developers"

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "installer_texts.nsh"

; What Explorer's properties show of the installer.
VIProductVersion "${VERSION}.0.0"
!macro VersionKeys LANGUAGE
  VIAddVersionKey /LANG=${LANG_${LANGUAGE}} "ProductName" "${APPLICATION_NAME_${LANGUAGE}}"
  VIAddVersionKey /LANG=${LANG_${LANGUAGE}} "ProductVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG_${LANGUAGE}} "FileVersion" "${VERSION}"
  VIAddVersionKey /LANG=${LANG_${LANGUAGE}} "FileDescription" "${APPLICATION_NAME_${LANGUAGE}} ${VERSION} (${ARCH})"
  VIAddVersionKey /LANG=${LANG_${LANGUAGE}} "CompanyName" "${PUBLISHER}"
  VIAddVersionKey /LANG=${LANG_${LANGUAGE}} "LegalCopyright" "MIT License, ${PUBLISHER}"
!macroend
!insertmacro VersionKeys ENGLISH
!insertmacro VersionKeys RUSSIAN
Name "$(applicationName)"
Caption "$(applicationName) ${VERSION}"
OutFile "${OUTPUT}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Trimbol"
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The licence is shown, not to be agreed to: it asks nothing of who uses the program.
LicenseData "${SOURCE}\LICENSE.txt"
LicenseText "$(licenceNote)" "$(^NextBtn)"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A file no write may skip: a failure stops the install rather than leaving an old file.
AllowSkipFiles off

; Whether the installed program runs: its file cannot then be opened for writing. Asks for it
; to be closed (Retry, Cancel); silent, or cancelled, ends with status 2 before any change.
!macro StopIfRunning
  IfFileExists "$INSTDIR\trimbol.exe" 0 notRunning
  retry:
    ClearErrors
    FileOpen $0 "$INSTDIR\trimbol.exe" a
    IfErrors 0 closeIt
    IfSilent stop
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(programRunning)" IDRETRY retry
  stop:
    SetErrorLevel 2
    Quit
  closeIt:
    FileClose $0
  notRunning:
!macroend

Function .onInit
!if ${ARCH} == x86_64
  ${IfNot} ${RunningX64}
    IfSilent +2
      MessageBox MB_ICONSTOP "$(needs64Bit)"
    SetErrorLevel 2
    Quit
  ${EndIf}
!endif
  !insertmacro StopIfRunning
FunctionEnd

; Asks whether to start the program now; a silent install does not.
Function .onInstSuccess
  IfSilent done
  MessageBox MB_YESNO|MB_ICONQUESTION "$(startNow)" IDNO done
  Exec '"$INSTDIR\trimbol.exe"'
  done:
FunctionEnd

Function un.onInit
  !insertmacro StopIfRunning
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File "${SOURCE}\trimbol.exe"
  File "${SOURCE}\trimbol-table.exe"
  File "${SOURCE}\trimbol-plot.exe"
  File "${SOURCE}\README.txt"
  File "${SOURCE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\$(applicationName).lnk" "$INSTDIR\trimbol.exe"
  WriteRegStr HKCU "${KEY}" "DisplayName" "$(applicationName)"
  ; The shortcut's name in the language it was made in, for the uninstaller to remove.
  WriteRegStr HKCU "${KEY}" "Shortcut" "$SMPROGRAMS\$(applicationName).lnk"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\trimbol.exe"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${KEY}" "Publisher" "${PUBLISHER}"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KEY}" "EstimatedSize" $0
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\trimbol.exe"
  Delete "$INSTDIR\trimbol-table.exe"
  Delete "$INSTDIR\trimbol-plot.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ReadRegStr $0 HKCU "${KEY}" "Shortcut"
  StrCmp $0 "" +2
    Delete "$0"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
