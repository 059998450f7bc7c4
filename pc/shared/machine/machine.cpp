// The one machine of the process, made when it is first used.
#include "machine/machine.h"

#include "machine/machine_setup.h"
#include "platform.h"

namespace pc {

Machine& machine() {
    static Machine m = [] {
        prepareProcess();
        Machine fresh;
        fresh.settings = readSettings();
        dropUnsupportedSettings(fresh.settings);
        fresh.keyboard.inputIsTerminal = standardInputIsTerminal();
        setUpMachine(fresh);
        return fresh;
    }();
    return m;
}

}  // namespace pc
