#!/bin/bash
# Removes what scripts/install-user.sh put in place for the current user; the settings file and
# the history files beside the program stay.
#
# Usage: scripts/uninstall-user.sh [--prefix FOLDER]   (the folder given to the install)
set -euo pipefail
exec "$(dirname "${BASH_SOURCE[0]}")/install-user.sh" --uninstall "$@"
