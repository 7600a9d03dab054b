// Stands in for the Android activity: the same bridge method, with answers that show what Java
// received.
public class BridgeHost {
    public int calls = 0;

    public String callNative(String type, String param) {
        calls++;
        switch (type) {
            // The parameter as Java sees it: UTF-16 units, code points, then the text itself.
            case "Echo":
                return param.length() + "/" + param.codePointCount(0, param.length()) + ":" + param;
            case "Throw":
                throw new IllegalStateException("no level " + param);
            case "Null":
                return null;
            // Lone surrogates, which the answer's conversion must replace.
            case "Broken":
                return "a\uD800b\uDC00";
            default:
                return type + "=" + param;
        }
    }
}
