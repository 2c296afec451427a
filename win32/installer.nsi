; Installs Тримбол for the current user (no administrator needed): the program, the table
; and chart programs, the README (plain text) and the licence, a Start-menu shortcut and an uninstaller. /S installs
; and uninstalls without a question. It speaks the system's language where it has it (its texts
; are in installer_texts.nsh, from the program's table of texts), English elsewhere. An update
; goes where the program is installed, wherever that is, and leaves one install and one
; shortcut. Neither writes nor removes a file while any of the install's programs runs: that
; would leave a mixed install; they ask for it to be closed, and /S ends with status 2 having
; changed nothing. An older version over a newer one asks first; /S refuses it (status 2)
; unless /DOWNGRADE is given. The 64-bit installer refuses a 32-bit Windows, naming the
; installer for it (status 2 under /S).
;   makensis -DARCH=x86_64|i686 -DVERSION=1.0 -DSOURCE=folder -DLICENCE=licence.txt
;     -DOUTPUT=setup.exe installer.nsi
Unicode true
!ifndef ARCH | VERSION | SOURCE | LICENCE | OUTPUT
  !error "define ARCH, VERSION, SOURCE, LICENCE and OUTPUT"
!endif
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trimbol"
!define PUBLISHER "The Trimbol developers"

!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "x64.nsh"
; The texts' placeholders, declared before the texts.
Var installedVersion  ; the version the uninstall entry names, if any
Var inUse             ; the install's file a running program holds
Var previous          ; the folder the uninstall entry names, if any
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
; An update, and the folder page, take the installed program's folder; /D chooses another.
InstallDirRegKey HKCU "${KEY}" "InstallLocation"
Icon "trimbol.ico"
UninstallIcon "trimbol.ico"
ManifestDPIAware true
SetCompressor /SOLID lzma
ShowInstDetails nevershow
ShowUninstDetails nevershow

; The licence is shown, not to be agreed to: it asks nothing of who uses the program.
; Its paragraphs each one line (LICENCE), for the page to wrap to its own width.
LicenseData "${LICENCE}"
LicenseText "$(licenceNote)" "$(^NextBtn)"
Page license
Page directory "" "" DirectoryLeave
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A file no write may skip: a failure stops the install rather than leaving an old file.
AllowSkipFiles off

; The install's files, but the uninstaller: each written once here for every step.
!macro ForEachFile MACRO
  !insertmacro ${MACRO} "trimbol.exe"
  !insertmacro ${MACRO} "trimbol-table.exe"
  !insertmacro ${MACRO} "trimbol-plot.exe"
  !insertmacro ${MACRO} "README.txt"
  !insertmacro ${MACRO} "LICENSE.txt"
!macroend

; A running program's file cannot be opened for writing: $inUse becomes the first such file
; in the folder $0.
!macro CheckInUse FILE
  ${If} $inUse == ""
  ${AndIf} ${FileExists} "$0\${FILE}"
    ClearErrors
    FileOpen $1 "$0\${FILE}" a
    ${If} ${Errors}
      StrCpy $inUse "${FILE}"
    ${Else}
      FileClose $1
    ${EndIf}
  ${EndIf}
!macroend
!macro CheckLeft FILE
  ${If} $inUse == ""
  ${AndIf} ${FileExists} "$0\${FILE}"
    StrCpy $inUse "${FILE}"
  ${EndIf}
!macroend
!macro InstallFile FILE
  File "${SOURCE}\${FILE}"
!macroend
!macro RemoveFile FILE
  Delete "$0\${FILE}"
!macroend

; Asks for the program holding a file of the folder $0 to be closed (Retry, Cancel); silent,
; or cancelled, ends with status 2 before any change. The uninstaller, run in place, is
; itself running and not checked.
!macro StopIfInUseFunction PREFIX
  Function ${PREFIX}StopIfInUse
    retry:
      StrCpy $inUse ""
      !insertmacro ForEachFile CheckInUse
      !if "${PREFIX}" == ""
        !insertmacro CheckInUse "uninstall.exe"
      !endif
      StrCmp $inUse "" done
      IfSilent stop
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(programRunning)" IDRETRY retry
    stop:
      SetErrorLevel 2
      Quit
    done:
  FunctionEnd
!macroend
!insertmacro StopIfInUseFunction ""
!insertmacro StopIfInUseFunction "un."

Function .onInit
!if ${ARCH} == x86_64
  ${IfNot} ${RunningX64}
    IfSilent +2
      MessageBox MB_ICONSTOP "$(needs64Bit)"
    SetErrorLevel 2
    Quit
  ${EndIf}
!endif
  ReadRegStr $installedVersion HKCU "${KEY}" "DisplayVersion"
  ReadRegStr $previous HKCU "${KEY}" "InstallLocation"
  ${If} $installedVersion != ""
    ${VersionCompare} "$installedVersion" "${VERSION}" $R0
    ${GetParameters} $R1
    ClearErrors
    ${GetOptions} "$R1" "/DOWNGRADE" $R2
    ; 1: the installed one is the newer.
    ${If} $R0 == 1
    ${AndIf} ${Errors}
      IfSilent refuse
      MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(downgrade)" IDYES accepted
      refuse:
        SetErrorLevel 2
        Quit
      accepted:
    ${EndIf}
  ${EndIf}
  StrCpy $0 "$INSTDIR"
  Call StopIfInUse
  ${If} $previous != ""
    StrCpy $0 "$previous"
    Call StopIfInUse
  ${EndIf}
FunctionEnd

; The folder chosen on the page, checked before the first write.
Function DirectoryLeave
  StrCpy $0 "$INSTDIR"
  Call StopIfInUse
FunctionEnd

; Asks whether to start the program now; a silent install does not.
Function .onInstSuccess
  IfSilent done
  MessageBox MB_YESNO|MB_ICONQUESTION "$(startNow)" IDNO done
  Exec '"$INSTDIR\trimbol.exe"'
  done:
FunctionEnd

Function un.onInit
  StrCpy $0 "$INSTDIR"
  Call un.StopIfInUse
FunctionEnd

; Both languages' names, and the one the entry records, so that one shortcut is left.
!macro RemoveShortcuts
  ReadRegStr $1 HKCU "${KEY}" "Shortcut"
  StrCmp $1 "" +2
    Delete "$1"
  Delete "$SMPROGRAMS\${APPLICATION_NAME_RUSSIAN}.lnk"
  Delete "$SMPROGRAMS\${APPLICATION_NAME_ENGLISH}.lnk"
!macroend

Section
  ; An install in another folder, chosen by /D or on the page, is moved: one install is left.
  ${If} $previous != ""
  ${AndIf} $previous != "$INSTDIR"
  ${AndIf} ${FileExists} "$previous\trimbol.exe"
    StrCpy $0 "$previous"
    !insertmacro ForEachFile RemoveFile
    Delete "$previous\uninstall.exe"
    RMDir "$previous"
  ${EndIf}
  !insertmacro RemoveShortcuts
  SetOutPath "$INSTDIR"
  !insertmacro ForEachFile InstallFile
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

; Run in place (_?=), the uninstaller cannot remove itself: uninstall.exe and the folder are
; left, as the README says. A file that stays (a program started since the check) ends it
; with status 1 and keeps the entry and the shortcut, for the uninstall to be run again.
Section "Uninstall"
  StrCpy $0 "$INSTDIR"
  !insertmacro ForEachFile RemoveFile
  StrCpy $inUse ""
  !insertmacro ForEachFile CheckLeft
  ${If} $inUse != ""
    SetErrorLevel 1
    Return
  ${EndIf}
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  !insertmacro RemoveShortcuts
  DeleteRegKey HKCU "${KEY}"
SectionEnd
