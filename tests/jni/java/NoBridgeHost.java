// An activity without the bridge method, or with the wrong signature.
public class NoBridgeHost {
    public String callNative(String type) {
        return type;
    }
}
