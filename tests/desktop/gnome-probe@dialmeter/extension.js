// SPDX-License-Identifier: GPL-3.0-or-later
// The GNOME test's eyes and hands in the shell, on the session bus as
// org.dialmeter.ShellProbe: the windows' places (a Wayland client's place is
// known only to the compositor, and Eval is closed to callers in GNOME 43), a
// pixel's colour and whole screenshots (the shell's screenshot service answers
// only its own tools), the notifications the shell has shown, and a virtual
// pointer and keyboard (a headless shell has no input devices).
/* exported init */
const { Clutter, Gio, GLib, Shell } = imports.gi;
const Main = imports.ui.main;

const ProbeXml = `<node>
  <interface name="org.dialmeter.ShellProbe">
    <method name="Windows"><arg type="i" direction="in"/><arg type="a(biiii)" direction="out"/></method>
    <method name="Pixel"><arg type="i" direction="in"/><arg type="i" direction="in"/><arg type="s" direction="out"/></method>
    <method name="Screenshot"><arg type="s" direction="in"/></method>
    <method name="Notified"><arg type="s" direction="in"/><arg type="u" direction="out"/></method>
    <method name="HideOverview"><arg type="b" direction="out"/></method>
    <method name="PointerTo"><arg type="i" direction="in"/><arg type="i" direction="in"/></method>
    <method name="Click"><arg type="u" direction="in"/></method>
    <method name="Key"><arg type="s" direction="in"/></method>
  </interface>
</node>`;

class Probe {
    enable() {
        this._shown = [];
        this._sourceAdded = Main.messageTray.connect('source-added', (tray, source) => {
            source.connect('notification-show', (s, notification) =>
                this._shown.push(`${notification.title}\n${notification.bannerBodyText}`));
        });
        const seat = Clutter.get_default_backend().get_default_seat();
        this._pointer = seat.create_virtual_device(Clutter.InputDeviceType.POINTER_DEVICE);
        this._keyboard = seat.create_virtual_device(Clutter.InputDeviceType.KEYBOARD_DEVICE);
        this._impl = Gio.DBusExportedObject.wrapJSObject(ProbeXml, this);
        this._impl.export(Gio.DBus.session, '/org/dialmeter/ShellProbe');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'org.dialmeter.ShellProbe',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._impl.unexport();
        Main.messageTray.disconnect(this._sourceAdded);
        this._pointer = this._keyboard = null;
    }

    // The windows of a process: whether each is shown, and its frame on the
    // screen.
    Windows(pid) {
        return global.get_window_actors().filter(actor => actor.get_meta_window().get_pid() === pid).map(actor => {
            const window = actor.get_meta_window();
            const frame = window.get_frame_rect();
            return [actor.visible && !window.minimized, frame.x, frame.y, frame.width, frame.height];
        });
    }

    PixelAsync([x, y], invocation) {
        new Shell.Screenshot().pick_color(x, y).then(([color]) => {
            const hex = [color.red, color.green, color.blue].map(c => c.toString(16).padStart(2, '0')).join('');
            invocation.return_value(new GLib.Variant('(s)', [hex]));
        }).catch(e => invocation.return_error_literal(Gio.DBusError, Gio.DBusError.FAILED, `${e}`));
    }

    ScreenshotAsync([path], invocation) {
        const stream = Gio.File.new_for_path(path).replace(null, false, Gio.FileCreateFlags.NONE, null);
        new Shell.Screenshot().screenshot(false, stream).then(() => {
            stream.close(null);
            invocation.return_value(null);
        }).catch(e => invocation.return_error_literal(Gio.DBusError, Gio.DBusError.FAILED, `${e}`));
    }

    // How many of the notifications shown hold these words in their title or text.
    Notified(words) {
        return this._shown.filter(shown => shown.includes(words)).length;
    }

    // Closes the overview GNOME opens once it has started; true once the
    // shell has started and the overview is closed.
    HideOverview() {
        Main.overview.hide();
        return !Main.layoutManager._startingUp && !Main.overview.visible;
    }

    PointerTo(x, y) {
        this._pointer.notify_absolute_motion(Clutter.get_current_event_time() * 1000, x, y);
    }

    Click(button) {
        const time = Clutter.get_current_event_time() * 1000;
        this._pointer.notify_button(time, button, Clutter.ButtonState.PRESSED);
        this._pointer.notify_button(time, button, Clutter.ButtonState.RELEASED);
    }

    // A key by its name (Up, Return, Escape), pressed and released.
    Key(name) {
        const keyval = Clutter[`KEY_${name}`];
        if (keyval === undefined)
            throw new Error(`no key ${name}`);
        const time = Clutter.get_current_event_time() * 1000;
        this._keyboard.notify_keyval(time, keyval, Clutter.KeyState.PRESSED);
        this._keyboard.notify_keyval(time, keyval, Clutter.KeyState.RELEASED);
    }
}

function init() {
    Gio._promisify(Shell.Screenshot.prototype, 'pick_color');
    Gio._promisify(Shell.Screenshot.prototype, 'screenshot');
    return new Probe();
}
