#!/usr/bin/env bash
# A CUPS daemon with a PDF print queue, so that printing is tested through a real queue.
# Installs cups and the cups-pdf driver, starts cupsd in the background when none runs, adds the
# queue QuillPDF (default destination) that writes its PDFs into $QM_CUPS_PDF_DIR. Safe to run
# again; on a machine where cupsd cannot run it says why and exits 0, and the printing tests that
# need the queue skip.
set -uo pipefail
queue=QuillPDF
out=${QM_CUPS_PDF_DIR:-/var/spool/cups-pdf/quill}

skip() {
    echo "cups_setup: $*; the tests through a real print queue will be skipped" >&2
    exit 0
}

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

packages=(cups cups-client cups-bsd printer-driver-cups-pdf poppler-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    $SUDO apt-get update -qq || skip "apt-get update failed"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        || skip "could not install ${missing[*]}"
fi
[ -x /usr/sbin/cupsd ] || skip "cupsd is not installed"

# The queue's own settings (its device URI cups-pdf:/quill selects cups-pdf-quill.conf): the
# output folder, and no user-name prefix whoever prints.
$SUDO mkdir -p "$out" && $SUDO chmod 1777 "$out"
$SUDO tee /etc/cups/cups-pdf-quill.conf >/dev/null <<CONF
Out $out
AnonDirName $out
UserPrefix 0
Label 1
Grp lpadmin
DecodeHexStrings 1
CONF

if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    # cupsd forks into the background by itself; a system without an init that runs services
    # (containers, CI) gets it this way.
    $SUDO /usr/sbin/cupsd || skip "cupsd did not start (see /var/log/cups/error_log)"
    for _ in $(seq 1 50); do
        lpstat -r 2>/dev/null | grep -q 'is running' && break
        sleep 0.2
    done
    lpstat -r 2>/dev/null | grep -q 'is running' || skip "cupsd started but does not answer"
fi

ppd=$(ls /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd /usr/share/ppd/cups-pdf/*.ppd 2>/dev/null | head -n 1)
[ -n "$ppd" ] || skip "the cups-pdf PPD is missing"
# The PDF of a job reaches cups-pdf as PostScript; poppler's pdftocairo makes that PostScript
# so that the letters keep their Unicode meaning (the default renderer leaves bare glyphs, and the
# printed PDF could not be searched or copied from).
$SUDO lpadmin -p "$queue" -v cups-pdf:/quill -E -P "$ppd" -o PageSize=A4 \
    -o pdftops-renderer-default=pdftocairo 2>/dev/null || skip "could not add the queue $queue"
$SUDO cupsenable "$queue" 2>/dev/null
$SUDO cupsaccept "$queue" 2>/dev/null
$SUDO lpadmin -d "$queue" || skip "could not make $queue the default destination"
echo "cups_setup: queue $queue is the default destination, PDFs go to $out"
